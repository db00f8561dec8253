// lumo-test-clipboard-manager: the part of a desktop's clipboard manager that end-to-end
// tests need. It owns CLIPBOARD_MANAGER; asked to SAVE_TARGETS, it copies the text and QQ
// targets from the clipboard's owner, takes the clipboard over and serves them from then
// on, so a paste still works after the owner has ended. Writes "ready" to its standard
// output once it owns the manager selection. Small targets only (no INCR transfers).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Atoms {
  Atom manager, clipboard, saveTargets, targets, utf8, qq, transfer;
};

// Asks the clipboard's owner for `target` and waits for its answer; nothing when refused.
bool Fetch(Display* display, Window window, const Atoms& atoms, Atom target, std::string* bytes) {
  XConvertSelection(display, atoms.clipboard, target, atoms.transfer, window, CurrentTime);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != SelectionNotify || event.xselection.selection != atoms.clipboard) continue;
    if (event.xselection.property == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, atoms.transfer, 0, 1 << 20, True, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    if (data == nullptr) return false;
    bytes->assign(reinterpret_cast<char*>(data), count * (format / 8));
    XFree(data);
    return true;
  }
}

void Answer(Display* display, const XSelectionRequestEvent& request, Atom property) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = property;
  reply.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atoms atoms{XInternAtom(display, "CLIPBOARD_MANAGER", False),
                    XInternAtom(display, "CLIPBOARD", False),
                    XInternAtom(display, "SAVE_TARGETS", False),
                    XInternAtom(display, "TARGETS", False),
                    XInternAtom(display, "UTF8_STRING", False),
                    XInternAtom(display, "QQ_RichEdit_Format", False),
                    XInternAtom(display, "LUMO_TEST_TRANSFER", False)};
  XSetSelectionOwner(display, atoms.manager, window, CurrentTime);
  if (XGetSelectionOwner(display, atoms.manager) != window) return 1;
  std::printf("ready\n");
  std::fflush(stdout);

  std::map<Atom, std::string> saved;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    const Atom property = request.property != None ? request.property : request.target;
    if (request.selection == atoms.manager && request.target == atoms.saveTargets) {
      saved.clear();
      for (Atom target : {atoms.utf8, atoms.qq}) {
        std::string bytes;
        if (Fetch(display, window, atoms, target, &bytes)) saved[target] = bytes;
      }
      XSetSelectionOwner(display, atoms.clipboard, window, CurrentTime);
      Answer(display, request, property);
    } else if (request.selection == atoms.clipboard && request.target == atoms.targets) {
      std::vector<Atom> offered{atoms.targets};
      for (const auto& [target, bytes] : saved)
        offered.push_back(target);
      XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(offered.data()),
                      static_cast<int>(offered.size()));
      Answer(display, request, property);
    } else if (request.selection == atoms.clipboard && saved.count(request.target) != 0) {
      const std::string& bytes = saved[request.target];
      XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<int>(bytes.size()));
      Answer(display, request, property);
    } else {
      Answer(display, request, None);
    }
  }
}
