// window_texts.exe CAPTION: the texts of the top-level window with that caption and of its
// controls, one a line, as Windows holds them: what a viewer reads in a box, for the tests to
// check. Status 1 when no such window is shown.
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK printText(HWND control, LPARAM) {
  char text[512];
  if (GetWindowTextA(control, text, sizeof text) > 0) {
    std::printf("%s\n", text);
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_texts.exe CAPTION\n");
    return 2;
  }
  HWND window = FindWindowA(nullptr, argv[1]);
  if (window == nullptr) {
    std::fprintf(stderr, "window_texts: no window '%s' is shown\n", argv[1]);
    return 1;
  }
  EnumChildWindows(window, printText, 0);
  return 0;
}
