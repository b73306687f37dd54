// front_window.exe CAPTION: brings the top-level window with that caption to the front, as a
// viewer's Alt+Tab does, which Wine has no switcher for. A minimised window is left minimised:
// its coming back is the window's own to show. Status 1 when no such window exists, 3 when
// Windows did not give it the front within 5 s.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: front_window.exe CAPTION\n");
    return 2;
  }
  HWND window = FindWindowA(nullptr, argv[1]);
  if (window == nullptr) {
    std::fprintf(stderr, "front_window: no window '%s'\n", argv[1]);
    return 1;
  }
  // The window's own thread takes the front in its own time.
  const BOOL asked = SetForegroundWindow(window);
  for (int waited = 0; asked && waited < 5000; waited += 50) {
    if (GetForegroundWindow() == window) return 0;
    Sleep(50);
  }
  std::fprintf(stderr, "front_window: '%s' did not come to the front (%s)\n", argv[1],
               asked ? "it was asked to" : "SetForegroundWindow failed");
  return 3;
}
