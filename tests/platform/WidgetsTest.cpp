// The menu widgets driven through the UI input router as a player's pointer drives them, and the text
// layout, image size and angle helpers they rest on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ImageInfo.h"
#include "platform/Math.h"
#include "platform/TextLayout.h"
#include "platform/Views.h"
#include "platform/Widgets.h"
#include "tests/platform/UiFixture.h"

namespace lumkin {
namespace {

TEST_F(UiFixture, ToggleReportsOnlyRealChanges) {
    auto& o = box("Toggle", nullptr, {0, 0}, {176, 96});
    auto& on = scene.Create("On", &o);
    auto& toggle = o.Add<UiToggle>();
    toggle.onGraphic = &on;
    std::vector<bool> reported;
    toggle.onValueChanged = [&](bool v) { reported.push_back(v); };

    toggle.SetIsOn(false);  // already off
    EXPECT_TRUE(reported.empty());
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_TRUE(on.ActiveSelf());

    down(screen(540, 960));
    up(screen(540, 960));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(on.ActiveSelf());

    toggle.interactable = false;
    down(screen(540, 960));
    up(screen(540, 960));
    EXPECT_FALSE(toggle.IsOn());
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST_F(UiFixture, SliderReportsCodeChangesAndFollowsTheDrag) {
    // A track 800 units wide centred on the canvas: x from 140 to 940.
    auto& o = box("Slider", nullptr, {0, 0}, {800, 96});
    auto& handle = scene.Create("Handle", &o);
    auto& slider = o.Add<UiSlider>();
    slider.handle = &handle;
    std::vector<float> reported;
    slider.onValueChanged = [&](float v) { reported.push_back(v); };

    slider.SetValue(0.25f);
    slider.SetValue(0.25f);
    slider.SetValue(7.0f);  // clamped to the range
    EXPECT_EQ(reported, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(handle.Get<RectTransform>()->anchorMin.x, 1.0f);

    reported.clear();
    down(screen(340, 960));   // a quarter along
    move(screen(740, 960));   // three quarters
    move(screen(2000, 960));  // past the end
    up(screen(2000, 960));
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_NEAR(reported[0], 0.25f, 1e-3f);
    EXPECT_NEAR(reported[1], 0.75f, 1e-3f);
    EXPECT_FLOAT_EQ(reported[2], 1.0f);

    slider.interactable = false;
    down(screen(340, 960));
    up(screen(340, 960));
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

TEST_F(UiFixture, ScrollViewScrollsFromAButtonWithoutPressingItAndStaysWithinItsEnds) {
    // A viewport 800 x 600 around the centre with content 1400 tall, a button at the content's top.
    auto& view = box("View", nullptr, {0, 0}, {800, 600});
    view.Add<UiMask>();
    auto& content = widget("Content", &view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1400});
    auto& scroll = view.Add<UiScrollView>();
    scroll.content = &content;
    auto& button = widget("Button", &content, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {400, 150});
    button.Add<UiImage>();
    int clicks = 0;
    button.Add<UiButton>().onClick = [&] { ++clicks; };
    scene.Start();
    EXPECT_FLOAT_EQ(scroll.MaxScroll(), 800.0f);

    // Button centre: canvas (540, 960 + 300 - 125).
    const Vec2 onButton = screen(540, 1135);
    down(onButton);
    for (int i = 1; i <= 5; ++i) move(onButton + Vec2{0, -10.0f * float(i)});  // the finger moves up
    up(onButton + Vec2{0, -50});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll.ScrollPosition(), 100.0f, 1e-3f);  // 50 px at half scale

    // A tap on the button, where the scroll took it, still clicks it.
    const Vec2 moved = onButton + Vec2{0, -50};
    down(moved);
    up(moved);
    EXPECT_EQ(clicks, 1);

    // Pulled far past the top, it gives a little and settles back to the top.
    down(screen(540, 900));
    move(screen(540, 300));
    EXPECT_LT(scroll.ScrollPosition(), 0.0f);
    EXPECT_GE(scroll.ScrollPosition(), -600.0f * scroll.overscroll);
    up(screen(540, 300));
    for (int i = 0; i < 60; ++i) route();
    EXPECT_FLOAT_EQ(scroll.ScrollPosition(), 0.0f);

    // The wheel, turned towards the player, goes down the page and stops at its end.
    services.input.pointerPosition = screen(540, 960);
    for (int i = 0; i < 20; ++i) {
        services.input.wheel = -1.0f;
        route();
    }
    EXPECT_FLOAT_EQ(scroll.ScrollPosition(), scroll.MaxScroll());
}

TEST_F(UiFixture, ALinkOpensOnlyOnAClickOnTheSameLink) {
    // 40 px text (80 units at half scale) in a box 400 px wide: the approximate metrics give each
    // character 22 px, so "aaaa bbbb cccc " wraps before the link, which breaks across two lines.
    auto& o = widget("Text", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
    auto& text = o.Add<UiRichText>();
    text.fontSize = 80;
    text.SetMarkup("aaaa bbbb cccc <link=\"far\">dddd eeee ffff</link> <link=\"near\">gg</link>");
    std::vector<std::string> opened;
    text.onLinkClicked = [&](const std::string& id) { opened.push_back(id); };
    const TextLayout& layout = text.Layout();
    ASSERT_GE(layout.lines, 2);

    Vec2 far, near;
    ASSERT_TRUE(text.ScreenPointOfLink("far", far));
    ASSERT_TRUE(text.ScreenPointOfLink("near", near));
    EXPECT_EQ(text.LinkAt(far), "far");
    EXPECT_EQ(text.LinkAt(near), "near");
    // Every piece of the wrapped link is the link; the space after it and the text before are not.
    for (const TextPiece& piece : layout.pieces) {
        const Vec2 inside{piece.x + piece.width - 1.0f, piece.y + piece.height * 0.5f};
        EXPECT_EQ(layout.LinkAt(inside), piece.style.link) << piece.text;
    }

    down(far);
    up(near);  // slid onto another link
    down(far);
    up(far + Vec2{0, 300});  // released off the text
    EXPECT_TRUE(opened.empty());
    down(far);
    up(far);
    EXPECT_EQ(opened, std::vector<std::string>{"far"});
}

TEST_F(UiFixture, SafeAreaFollowsTheScreenAfterAResize) {
    auto& safe = widget("SafeArea", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    safe.Add<SafeAreaFitter>();
    scene.Start();
    EXPECT_FLOAT_EQ(rectOf(safe).height, 1920.0f);

    // A phone turned on its side with a notch on the left and a bar at the bottom.
    services.camera.SetScreenSize(1920, 1080);
    services.camera.safeArea = {96.0f, 40.0f, 1920.0f - 96.0f, 1080.0f - 40.0f};
    scene.Frame(0.016f);
    const UiRect r = rectOf(safe);
    const float k = 1080.0f / 1920.0f;  // pixels per reference unit at this size (the height fits)
    EXPECT_NEAR(r.x, 96.0f / k, 0.5f);
    EXPECT_NEAR(r.y, 40.0f / k, 0.5f);
    EXPECT_NEAR(r.height, 1040.0f / k, 0.5f);
}

TEST_F(UiFixture, WideLayoutTakesItsCompactShapeOnAShortLandscapeCanvas) {
    canvasObject->Get<Canvas>()->legibleFontSize = 42.0f;
    auto& root = widget("Root", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& panel = widget("Panel", &root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {1020, 1700});
    auto& note = widget("Note", &panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -300}, {800, 100});
    auto& layout = root.Add<WideLayout>();
    layout.entries.push_back({&panel, {{0.3f, 1}, {0.3f, 1}, {0.5f, 1}, {0, -60}, {1020, 1700}, {1, 1}}});
    layout.compact.push_back({&panel, {{0.5f, 0}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {1800, -40}, {1, 1}}});
    layout.compact.push_back({&note, {{0, 1}, {0, 1}, {0, 1}, {80, -250}, {700, 400}, {1, 1}}});
    scene.Start();
    auto shape = [&](int width, int height, float ratio) {
        services.camera.SetScreenSize(width, height);
        services.camera.pixelRatio = ratio;
        scene.Frame(0.016f);
        return std::make_pair(rectOf(panel), rectOf(note));
    };
    // Upright: as built.
    auto [tall, tallNote] = shape(540, 960, 1.0f);
    EXPECT_NEAR(tall.width, 1020.0f, 1e-3f);
    EXPECT_NEAR(tallNote.height, 100.0f, 1e-3f);
    // The desktop's window: wide, its canvas as tall as the reference.
    auto [wide, wideNote] = shape(1280, 720, 1.0f);
    EXPECT_NEAR(wide.height, 1700.0f, 1e-3f);
    EXPECT_NEAR(wide.x + wide.width / 2.0f, 0.3f * 1280.0f / (720.0f / 1920.0f), 0.5f);
    EXPECT_NEAR(wideNote.height, 100.0f, 1e-3f);
    // A phone on its side at 2x: the canvas is 1170 units high and the panel spans it.
    auto [compact, compactNote] = shape(1688, 780, 2.0f);
    EXPECT_NEAR(compact.height, 780.0f / (28.0f / 42.0f) - 40.0f, 0.5f);
    EXPECT_NEAR(compact.width, 1800.0f, 1e-3f);
    EXPECT_NEAR(compactNote.x - compact.x, 80.0f, 1e-3f);
    EXPECT_NEAR(compactNote.height, 400.0f, 1e-3f);
    // Turned back: the places it was built with, the compact ones too.
    auto [again, againNote] = shape(540, 960, 1.0f);
    EXPECT_NEAR(again.width, 1020.0f, 1e-3f);
    EXPECT_NEAR(againNote.height, 100.0f, 1e-3f);
    EXPECT_NEAR(againNote.width, 800.0f, 1e-3f);
}

TEST(RichTextTest, MarkupParsesToStyledSpans) {
    struct Case {
        const char* markup;
        const char* plain;
        size_t spans;
        std::vector<std::string> links;
    };
    const std::vector<Case> cases{
        {"plain", "plain", 1, {}},
        {"<b>bold <i>both</i></b> none", "bold both none", 3, {}},
        {"<color=#ff8000>warm</color>", "warm", 1, {}},
        {"see <link=\"a\">this</link> and <link=\"b\">that</link>", "see this and that", 4, {"a", "b"}},
        // Unknown, unclosed and malformed tags are shown as written.
        {"a <blink>b</blink>", "a <blink>b</blink>", 1, {}},
        {"<b>open to the end", "open to the end", 1, {}},
        {"<color=#zz>x</color>", "<color=#zz>x</color>", 1, {}},
        {"1 < 2", "1 < 2", 1, {}},
    };
    for (const Case& c : cases) {
        const RichText t = ParseRichText(c.markup);
        EXPECT_EQ(t.Plain(), c.plain) << c.markup;
        EXPECT_EQ(t.spans.size(), c.spans) << c.markup;
        EXPECT_EQ(t.links, c.links) << c.markup;
    }
    const RichText nested = ParseRichText("<b>bold <i>both</i></b>");
    ASSERT_EQ(nested.spans.size(), 2u);
    EXPECT_TRUE(nested.spans[1].style.bold && nested.spans[1].style.italic);
    const RichText warm = ParseRichText("<color=#ff800080>w</color>");
    ASSERT_TRUE(warm.spans[0].style.color.has_value());
    EXPECT_NEAR(warm.spans[0].style.color->a, 128.0f / 255.0f, 1e-4f);
}

TEST(RichTextTest, LinesWrapAtSpacesAndBreakWordsLongerThanALine) {
    const ApproximateFontMetrics metrics;  // 10 px a character at 20 px
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    for (const Case& c : std::vector<Case>{{"aaa bbb", 100.0f, 1},
                                           {"aaa bbb", 50.0f, 2},
                                           {"aaaaaaaaaaaa", 50.0f, 3},
                                           {"a\nb\n\nc", 100.0f, 4},
                                           {"", 100.0f, 0}}) {
        const TextLayout layout = LayOutRichText(ParseRichText(c.text), 20, c.width, TextAlign::Left, metrics);
        EXPECT_EQ(layout.lines, c.lines) << c.text << " in " << c.width;
        EXPECT_LE(layout.width, c.width) << c.text;
    }
}

TEST(ImageSizeTest, SizesComeFromTheHeaderOfSvgAndPng) {
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x64\x08\x06\0\0\0", 29);
    struct Case {
        std::string bytes;
        std::optional<Vec2> size;
    };
    const std::vector<Case> cases{
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 90 160\" width=\"9\" height=\"16\">", Vec2{90, 160}},
        {"<?xml version=\"1.0\"?><!-- <svg viewBox=\"0 0 1 1\"> --><svg viewBox='-5 -5 20,10'>", Vec2{20, 10}},
        {"<svg width=\"64px\" height=\"32\">", Vec2{64, 32}},
        {"<svg viewBox=\"0 0 0 10\">", std::nullopt},
        {"<svg>", std::nullopt},
        {png, Vec2{300, 100}},
        {png.substr(0, 20), std::nullopt},
        {"GIF89a", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto size = ReadImageSize(c.bytes);
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.bytes;
        if (size) {
            EXPECT_FLOAT_EQ(size->x, c.size->x) << c.bytes;
            EXPECT_FLOAT_EQ(size->y, c.size->y) << c.bytes;
        }
    }
    // Fit stays inside the box, cover fills it; both keep the shape.
    const Vec2 fit = FitSize({90, 160}, {100, 100}, false), cover = FitSize({90, 160}, {100, 100}, true);
    EXPECT_NEAR(fit.x, 56.25f, 1e-3f);
    EXPECT_NEAR(fit.y, 100.0f, 1e-3f);
    EXPECT_NEAR(cover.x, 100.0f, 1e-3f);
    EXPECT_NEAR(cover.y, 160.0f * 100.0f / 90.0f, 1e-3f);
}

TEST(AngleTest, TurnsTakeTheShortWayAndNeverOvershoot) {
    struct Case {
        float from, to, delta;
    };
    for (const Case& c : std::vector<Case>{
             {0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, -180}, {720, -30, -30}, {-170, 170, -20}}) {
        EXPECT_NEAR(DeltaAngle(c.from, c.to), c.delta, 1e-3f) << c.from << " to " << c.to;
    }
    EXPECT_NEAR(TurnTowards(350, 10, 5), 355, 1e-3f);
    EXPECT_NEAR(TurnTowards(350, 10, 45), 370, 1e-3f);  // reaches it, does not pass it
    EXPECT_NEAR(TurnTowards(10, 350, 5), 5, 1e-3f);
}

}  // namespace
}  // namespace lumkin

namespace lumkin {
namespace {

// An error strand's wave: it starts and ends on the line, swings the amplitude to either side of it
// and no further, and keeps to the strand's length along it; without a wave the points stay.
TEST(LineStripWave, WaveSwingsTheAmplitudeAcrossAndEndsOnTheLine) {
    const std::vector<Vec2> straight{{1.4f, 2.0f}, {2.6f, 2.0f}};
    const auto wave = LineStripView::Wavy(straight, 0.06f, 0.3f);
    ASSERT_GT(wave.size(), 8u);
    EXPECT_EQ(wave.front(), straight.front());
    EXPECT_NEAR(wave.back().x, 2.6f, 1e-5f);
    EXPECT_NEAR(wave.back().y, 2.0f, 1e-5f);
    float low = 2.0f, high = 2.0f;
    for (size_t i = 0; i < wave.size(); ++i) {
        low = std::min(low, wave[i].y);
        high = std::max(high, wave[i].y);
        if (i > 0) {
            EXPECT_GT(wave[i].x, wave[i - 1].x);
        }
    }
    EXPECT_NEAR(high - 2.0f, 0.06f, 1e-3f);
    EXPECT_NEAR(2.0f - low, 0.06f, 1e-3f);
    // A vertical strand swings sideways.
    const auto upright = LineStripView::Wavy({{0.0f, 0.4f}, {0.0f, 2.6f}}, 0.06f, 0.3f);
    float side = 0.0f;
    for (const Vec2 p : upright) side = std::max(side, std::abs(p.x));
    EXPECT_NEAR(side, 0.06f, 1e-3f);
    EXPECT_EQ(LineStripView::Wavy(straight, 0.0f, 0.3f), straight);
    EXPECT_EQ(LineStripView::Wavy(straight, 0.06f, 0.0f), straight);
    EXPECT_EQ(LineStripView::Wavy({{1.0f, 1.0f}}, 0.06f, 0.3f), (std::vector<Vec2>{{1.0f, 1.0f}}));
}

}  // namespace
}  // namespace lumkin
