// The X server's key repeat off for the whole run: a key a test holds down across frames would otherwise repeat
// once a loaded machine stretches those frames past the repeat delay (a BackSpace deleting two characters, a Tab
// moving the focus twice), so what a test sees would hang on the machine's speed. Keyboard control is the server's
// own state, so the game started under it inherits it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

class SinRepeticionTeclas : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (Display* d = XOpenDisplay(nullptr)) {
            XAutoRepeatOff(d);
            XCloseDisplay(d);
        }
    }
};

[[maybe_unused]] ::testing::Environment* const entorno =
    ::testing::AddGlobalTestEnvironment(new SinRepeticionTeclas);

} // namespace
