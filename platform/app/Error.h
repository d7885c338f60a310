#pragma once

#include <QString>
#include <stdexcept>

namespace plat {

// An error with a message meant for the user (or for the error window,
// which turns it into the user's text).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }
    // What a plain error box shows; the message unless the error has
    // plainer words for the user.
    virtual QString userMessage() const { return m_message; }
    // The connection to the database is gone: nothing that needs it can
    // work until the user signs in again.
    virtual bool connectionLost() const { return false; }

private:
    QString m_message;
};

// Stops an operation without any further message: a screen throws it right
// after showing its own box. The application object never reports it.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void abort() {
    throw SilentAbort();
}

// The text of any exception, for handlers that only have the exception.
QString messageOf(const std::exception &e);
// The same, as a plain error box shows it (Error::userMessage).
QString userMessageOf(const std::exception &e);

} // namespace plat
