#include "platform/Application.h"

#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/ErrorText.h"
#include "platform/Form.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>

namespace platform {

static Application *s_instance = nullptr;

Application::Application(Services services) : m_services(std::move(services))
{
    Q_ASSERT(!s_instance);
    s_instance = this;
    if (qApp)
        QApplication::setQuitOnLastWindowClosed(false); // only the main window ends the loop
}

Application::~Application()
{
    destroyForms();
    s_instance = nullptr;
}

Application &Application::instance()
{
    Q_ASSERT(s_instance);
    return *s_instance;
}

bool Application::exists() { return s_instance != nullptr; }

void Application::setTitle(const QString &title)
{
    m_title = title;
    // The window-manager class comes from the application name. The display name stays unset:
    // Qt would append it to every window caption, and the captions are the program's own.
    if (qApp)
        QCoreApplication::setApplicationName(title);
}

Clock &Application::clock() { return *m_services.clock; }

void Application::showError(const QString &message)
{
    m_services.errorBox->show(m_title, errorBoxText(message));
}

QWidget *Application::owner() const
{
    // Every later window belongs to the title window: one task-bar entry, and the window
    // manager keeps them above it, as windows owned by one application window would be.
    return mainForm();
}

void Application::adopt(Form *form)
{
    m_forms.push_back(form);
    guarded([form] { form->createControls(); });
    guarded([form] { form->FormCreate(); });
}

int Application::run()
{
    if (Form *main = mainForm())
        main->Show();
    if (!m_terminated)
        QApplication::exec();
    destroyForms();
    return 0;
}

void Application::terminate()
{
    m_terminated = true;
    QCoreApplication::quit();
}

void Application::destroyForms()
{
    while (!m_forms.empty()) {
        Form *form = m_forms.back();
        m_forms.pop_back();
        m_minimized.erase(std::remove(m_minimized.begin(), m_minimized.end(), form), m_minimized.end());
        guarded([form] { form->FormDestroy(); });
        delete form;
    }
}

void Application::minimizeOthers()
{
    for (Form *form : m_forms)
        if (form != mainForm() && form->isVisible()) {
            m_minimized.push_back(form);
            form->hide();
        }
}

void Application::restoreOthers()
{
    for (Form *form : m_minimized)
        form->show();
    m_minimized.clear();
}

} // namespace platform
