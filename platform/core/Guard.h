#pragma once
// Every handler runs inside this guard: whatever it raises goes to the installed error sink
// (the application's standard error box) and the program carries on. Nothing may escape into Qt's event loop,
// where a C++ exception is undefined behaviour.

#include <functional>

namespace platform {

void guarded(const std::function<void()> &handler);

// For painting: the error box must not open while a painter is active, so what the handler
// raises is reported once control is back in the event loop.
void guardedDeferred(const std::function<void()> &handler);

// Wraps a member handler for a signal connection: connect(b, &B::clicked, handler(this, &T::X)).
template <class T>
std::function<void()> handler(T *object, void (T::*method)())
{
    // The inner callable holds two references, small enough for std::function to keep
    // without allocating: a handler that runs sixteen times a second allocates nothing here.
    return [object, method] {
        const auto call = [&object, &method] { (object->*method)(); };
        guarded(call);
    };
}

} // namespace platform
