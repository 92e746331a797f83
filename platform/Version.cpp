namespace lumkin {
// The version shown by --help.
const char* GameVersion() { return "0.1"; }
}  // namespace lumkin
