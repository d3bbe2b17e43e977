#pragma once
// A window's control found by its object name, as a test or a bench reaches a window's
// widgets without the window exposing them. A name no control of that type has, or that two
// have, is a fault of the test or of the window: it throws, which fails a test with the name
// in its message and ends a bench with it.

#include <QList>
#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

namespace testing_support {

template <class Control>
Control *control(const QObject &window, const char *name)
{
    const QList<Control *> found = window.findChildren<Control *>(QString::fromLatin1(name));
    if (found.size() != 1)
        throw std::logic_error(std::string(found.isEmpty() ? "no control named " : "more than one control named ")
                               + name + " of the wanted type in " + window.metaObject()->className());
    return found.front();
}

} // namespace testing_support
