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

} // namespace plat
