// Times an action to the first video picture on an X display, read from the screen as a user
// sees it, the same way for any program:
//   frame_watch (--window ID | --title TEXT) X Y W H -- COMMAND [ARG...]
// Starts the clock, starts COMMAND (a key press sent to the client, or the mpv program itself),
// then reads ten rows across the part (X, Y, W, H) of the window (found by id, or as the first
// top-level window whose name holds TEXT) until they show the seeded test picture: at least four
// of its six pure bar colours (red, green, blue, yellow, magenta, cyan), which nothing else on
// these screens uses. Prints "pid N", then "first_frame_ms M" (or "first_frame_ms none" after 30 s),
// then waits for its standard input to close; a COMMAND still running then gets SIGTERM.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The top-level window whose name holds text, or 0.
Window findByTitle(Display* display, const char* text) {
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (std::strstr(name, text)) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

// Which of the six pure bar colours a pixel is (bit 0..5), or 0.
int barColour(unsigned long pixel) {
  const int channel[3] = {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
  int bits = 0;
  for (int c = 0; c < 3; ++c) {
    if (channel[c] >= 224) bits |= 1 << c;
    else if (channel[c] > 40) return 0;
  }
  // Black and white are no bar colours here; red 1, green 2, yellow 3, blue 4, magenta 5, cyan 6.
  return bits == 0 || bits == 7 ? 0 : 1 << (bits - 1);
}

bool showsTestPicture(Display* display, Window window, int x, int y, int w, int h) {
  int seen = 0;
  for (int row = 0; row < 10; ++row) {
    XImage* image = XGetImage(display, window, x, y + h * (2 * row + 1) / 20, unsigned(w), 1, AllPlanes, ZPixmap);
    if (!image) continue;
    for (int i = 0; i < w; ++i) seen |= barColour(XGetPixel(image, i, 0));
    XDestroyImage(image);
  }
  return __builtin_popcount(unsigned(seen)) >= 4;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 9 || std::strcmp(argv[7], "--") != 0) {
    std::fprintf(stderr, "usage: frame_watch (--window ID | --title TEXT) X Y W H -- COMMAND [ARG...]\n");
    return 2;
  }
  const bool byId = std::strcmp(argv[1], "--window") == 0;
  const int x = std::atoi(argv[3]), y = std::atoi(argv[4]), w = std::atoi(argv[5]), h = std::atoi(argv[6]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "frame_watch: no X display\n");
    return 1;
  }
  // A window that is not mapped yet (or already gone) answers with an error: read it again.
  XSetErrorHandler(ignoreErrors);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // Our standard streams are the caller's: the command reads nothing and writes to stderr.
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, 0);
    dup2(2, 1);
    execvp(argv[8], argv + 8);
    _exit(127);
  }
  std::printf("pid %d\n", int(child));
  std::fflush(stdout);

  Window window = byId ? Window(std::strtoul(argv[2], nullptr, 0)) : 0;
  bool shown = false;
  while (Clock::now() - start < std::chrono::seconds(30)) {
    if (!window) window = findByTitle(display, argv[2]);
    if (window && showsTestPicture(display, window, x, y, w, h)) {
      shown = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  if (shown) std::printf("first_frame_ms %lld\n", static_cast<long long>(ms));
  else std::printf("first_frame_ms none\n");
  std::fflush(stdout);

  // Until the caller has measured what it wants.
  char buffer[256];
  while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
  }
  int status = 0;
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
  }
  XCloseDisplay(display);
  return 0;
}
