#!/usr/bin/env python3
# Writes title.svg beside this file: the game's title in our own stroke lettering.
# Stroke letters, each in a box 100 units tall (y down): (advance width, path).
L = {
 'L': (56, "M4 0 V96 H56"),
 'U': (64, "M4 0 V62 A28 28 0 0 0 60 62 V0"),
 'M': (76, "M4 100 V4 L38 58 L72 4 V100"),
 'K': (60, "M4 0 V100 M58 2 L6 60 M26 40 L60 98"),
 'I': (8,  "M4 0 V100"),
 'N': (64, "M4 100 V4 L60 96 V0"),
 'S': (60, "M56 16 C48 2 34 0 28 0 C12 0 4 10 4 24 C4 54 58 42 58 74 C58 90 46 100 30 100 C16 100 6 94 2 82"),
 'E': (54, "M54 4 H4 V96 H54 M4 50 H44"),
}
def word(text, x0, y0, scale, gap):
    parts=[]; x=x0
    for ch in text:
        w,d=L[ch]
        parts.append(f'<path transform="translate({x:.1f} {y0}) scale({scale})" d="{d}"/>')
        x+= (w+gap)*scale
    return parts, x-gap*scale
top,wt=word("LUMKIN",0,0,1.6,26)
bot,wb=word("ISLES",0,0,1.0,34)
W=max(wt,wb)+60
import re
def place(parts,width,y):
    dx=(W-width)/2
    out=[]
    for p in parts:
        m=re.search(r'translate\(([\d.]+) ([\d.]+)\)',p)
        nx=float(m.group(1))+dx
        out.append(p.replace(m.group(0),f'translate({nx:.1f} {y})'))
    return out
topP=place(top,wt,30); botP=place(bot,wb,230)
H=360
def group(parts, stroke, width, opacity, extra=""):
    return (f'<g fill="none" stroke="{stroke}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round" opacity="{opacity}"{extra}>\n    '
            + "\n    ".join(parts) + "\n  </g>")
# Stroke widths are in letter units: the scale of each line thins them, so give the lines their own.
def both(width_top,width_bot,stroke,opacity):
    a=group(topP,stroke,width_top,opacity); b=group(botP,stroke,width_bot,opacity); return a+"\n  "+b
# The glow: widening strokes, each nearly clear, so that the light falls off gradually.
glow="\n  ".join(both(w,w*1.55,"#ffc933",a) for w,a in [(30,0.035),(24,0.05),(19,0.07),(15,0.1),(11.5,0.16)])
svg=f'''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W:.0f} {H}" width="{W:.0f}" height="{H}">
  <!-- The game's title in our own stroke lettering: warm strokes with a soft glow, as the lumkins
       draw the numbers. Made by hand from straight lines and arcs. -->
  <defs>
    <linearGradient id="ink" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#fff7b0"/>
      <stop offset="0.5" stop-color="#ffe45c"/>
      <stop offset="1" stop-color="#f2b83a"/>
    </linearGradient>
  </defs>
  {glow}
  {both(8,12,"url(#ink)",1)}
</svg>
'''
import pathlib
pathlib.Path(__file__).with_name('title.svg').write_text(svg)
