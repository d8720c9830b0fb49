// Drops a file on a window as a file manager would, by the X drag-and-drop
// protocol (XDND): enter, a position in the window's middle, the drop, then
// the file's URI handed over as the selection the window asks for. For the
// Windows program under Wine, which turns such a drop into the system's own.
// Arguments: the window id, the file's absolute path. Exit code 0 once the
// window has taken the drop, 1 if it refused it or did not answer.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/select.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr long XDND_VERSION = 5;
constexpr int WAIT_MS = 10000;

Display* d;
Window source, target;

Atom atom(const char* name) { return XInternAtom(d, name, False); }

void send(const char* type, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = atom(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

// The window's XDND version, 0 when it takes no drops.
long version_of(Window w) {
    Atom type;
    int format;
    unsigned long n, left;
    unsigned char* data = nullptr;
    long v = 0;
    if (XGetWindowProperty(d, w, atom("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &n, &left, &data) == Success &&
        data && n == 1)
        v = long(*reinterpret_cast<Atom*>(data));
    if (data) XFree(data);
    return v;
}

// The next event, or false after ms.
bool next_event(XEvent& e, int ms) {
    while (!XPending(d)) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        timeval tv{ms / 1000, ms % 1000 * 1000};
        if (select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &tv) <= 0) return false;
    }
    XNextEvent(d, &e);
    return true;
}

// The selection's answer: the file's URI as text/uri-list, or a refusal.
void answer(const XSelectionRequestEvent& r, const std::string& uri) {
    XEvent out{};
    out.xselection.type = SelectionNotify;
    out.xselection.requestor = r.requestor;
    out.xselection.selection = r.selection;
    out.xselection.target = r.target;
    out.xselection.time = r.time;
    out.xselection.property = None;
    if (r.target == atom("text/uri-list")) {
        Atom property = r.property ? r.property : r.target;
        XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uri.data()), int(uri.size()));
        out.xselection.property = property;
    }
    XSendEvent(d, r.requestor, False, NoEventMask, &out);
    XFlush(d);
}

// A path as a file URI: its bytes other than unreserved ones and '/' as %XX.
std::string file_uri(const char* path) {
    std::string uri = "file://";
    for (const char* p = path; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || argv[2][0] != '/') {
        std::fprintf(stderr, "usage: xdnd_drop WINDOW /ABSOLUTE/FILE\n");
        return 2;
    }
    d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xdnd_drop: cannot open the display\n");
        return 1;
    }
    target = Window(std::strtoul(argv[1], nullptr, 0));
    long version = std::min(version_of(target), XDND_VERSION);
    if (version < 3) {
        std::fprintf(stderr, "xdnd_drop: the window takes no drops\n");
        return 1;
    }
    source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, atom("XdndSelection"), source, CurrentTime);
    XWindowAttributes a{};
    XGetWindowAttributes(d, target, &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, target, DefaultRootWindow(d), a.width / 2, a.height / 2, &x, &y, &child);
    std::string uri = file_uri(argv[2]);

    send("XdndEnter", version << 24, long(atom("text/uri-list")), 0, 0);
    send("XdndPosition", 0, long(x) << 16 | y, CurrentTime, long(atom("XdndActionCopy")));
    bool dropped = false;
    XEvent e;
    while (next_event(e, WAIT_MS)) {
        if (e.type == SelectionRequest) {
            answer(e.xselectionrequest, uri);
        } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndStatus") && !dropped) {
            if (!(e.xclient.data.l[1] & 1)) {
                send("XdndLeave", 0, 0, 0, 0);
                std::fprintf(stderr, "xdnd_drop: the window refused the drop\n");
                return 1;
            }
            send("XdndDrop", 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndFinished")) {
            // Version 5 says whether it took it; before, finishing is taking.
            return version < 5 || (e.xclient.data.l[1] & 1) ? 0 : 1;
        }
    }
    std::fprintf(stderr, "xdnd_drop: the window did not answer\n");
    return 1;
}
