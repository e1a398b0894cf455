/* Drops files on the window at a point of the X screen the way a file
   manager does (the XDND protocol, "text/uri-list"), so a test can drop
   files on a Wine program as a user would:

     xdnd_drop X Y PATH...

   Exit status: 0 when the target took the drop and said it finished, 1
   when there is no window that takes drops there or it refused, 2 for a
   wrong command line. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static Atom aware, enter, position, status, drop, finished, leave, selection, copy, uriList;

/* The deepest window at (x, y) that says it takes XDND drops. */
static Window TargetAt(Display* d, Window root, int x, int y) {
  Window from = root, child = 0, found = 0;
  int tx, ty;
  for (;;) {
    if (!XTranslateCoordinates(d, root, from, x, y, &tx, &ty, &child) || !child) return found;
    Atom type;
    int format;
    unsigned long n, left;
    unsigned char* data = NULL;
    if (XGetWindowProperty(d, child, aware, 0, 1, False, AnyPropertyType, &type, &format, &n, &left,
                           &data) == Success &&
        type != None)
      found = child;
    if (data) XFree(data);
    from = child;
  }
}

static void Send(Display* d, Window target, Atom message, long l0, long l1, long l2, long l3,
                 long l4) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.display = d;
  e.xclient.window = target;
  e.xclient.message_type = message;
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(d, target, False, NoEventMask, &e);
  XFlush(d);
}

/* "file://" and the path, with the bytes a URI cannot carry as %XX. */
static void AppendUri(char* out, const char* path) {
  static const char* hex = "0123456789ABCDEF";
  strcat(out, "file://");
  out += strlen(out);
  for (const unsigned char* p = (const unsigned char*)path; *p; ++p) {
    if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
        strchr("/-_.~", *p)) {
      *out++ = (char)*p;
    } else {
      *out++ = '%';
      *out++ = hex[*p >> 4];
      *out++ = hex[*p & 15];
    }
  }
  strcpy(out, "\r\n");
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: xdnd_drop X Y PATH...\n");
    return 2;
  }
  const int x = atoi(argv[1]), y = atoi(argv[2]);
  size_t size = 1;
  for (int i = 3; i < argc; ++i) size += 7 + 3 * strlen(argv[i]) + 2;
  char* uris = calloc(size, 1);
  for (int i = 3; i < argc; ++i) AppendUri(uris, argv[i]);

  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xdnd_drop: no display\n");
    return 1;
  }
  aware = XInternAtom(d, "XdndAware", False);
  enter = XInternAtom(d, "XdndEnter", False);
  position = XInternAtom(d, "XdndPosition", False);
  status = XInternAtom(d, "XdndStatus", False);
  drop = XInternAtom(d, "XdndDrop", False);
  finished = XInternAtom(d, "XdndFinished", False);
  leave = XInternAtom(d, "XdndLeave", False);
  selection = XInternAtom(d, "XdndSelection", False);
  copy = XInternAtom(d, "XdndActionCopy", False);
  uriList = XInternAtom(d, "text/uri-list", False);

  const Window root = DefaultRootWindow(d);
  const Window target = TargetAt(d, root, x, y);
  if (!target) {
    fprintf(stderr, "xdnd_drop: no window takes drops at %d,%d\n", x, y);
    return 1;
  }
  const Window source = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, selection, source, CurrentTime);

  Send(d, target, enter, (long)source, 5L << 24, (long)uriList, 0, 0);
  Send(d, target, position, (long)source, 0, ((long)x << 16) | y, CurrentTime, (long)copy);

  /* The target reads the data while it decides; every step has a deadline,
     as a Wine program on a busy machine can be slow to answer. */
  int dropped = 0, result = 1;
  const time_t deadline = time(NULL) + 60;
  const int fd = ConnectionNumber(d);
  while (time(NULL) < deadline) {
    if (!XPending(d)) {
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(fd, &fds);
      struct timeval tv = {0, 100000};
      select(fd + 1, &fds, NULL, NULL, &tv);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == SelectionRequest) {
      XSelectionRequestEvent* r = &e.xselectionrequest;
      XEvent reply;
      memset(&reply, 0, sizeof reply);
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = r->requestor;
      reply.xselection.selection = r->selection;
      reply.xselection.target = r->target;
      reply.xselection.time = r->time;
      reply.xselection.property = None;
      if (r->target == uriList) {
        XChangeProperty(d, r->requestor, r->property, uriList, 8, PropModeReplace,
                        (unsigned char*)uris, (int)strlen(uris));
        reply.xselection.property = r->property;
      }
      XSendEvent(d, r->requestor, False, NoEventMask, &reply);
      XFlush(d);
    } else if (e.type == ClientMessage && e.xclient.message_type == status && !dropped) {
      if (!(e.xclient.data.l[1] & 1)) {
        fprintf(stderr, "xdnd_drop: the window at %d,%d refuses the drop\n", x, y);
        Send(d, target, leave, (long)source, 0, 0, 0, 0);
        break;
      }
      Send(d, target, drop, (long)source, 0, CurrentTime, 0, 0);
      dropped = 1;
    } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
      result = 0;
      break;
    }
  }
  if (result != 0 && time(NULL) >= deadline) fprintf(stderr, "xdnd_drop: no answer in time\n");
  XCloseDisplay(d);
  free(uris);
  return result;
}
