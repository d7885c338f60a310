#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Answers the modal windows a test's code opens, so no test waits on a
// human. Each step acts on the next modal window that appears (message
// box, dialog or form shown modally): click a button, press a key or call
// a lambda on it. What each window said is recorded for the test to check.
//
//     ModalAnswerer answer("&Sim");              // the next box: click "&Sim"
//     form->B_Exclui->click();
//     QCOMPARE(answer.text(), "Deseja excluir registro?");
//
// A step whose window does not appear within the timeout, whose button is
// missing or whose checks fail (a QVERIFY in an action) fails the test: the
// window is then closed, not left open, and so is every modal window that
// opens after the failure while the answerer lives, so that the code under
// test returns and the failure is reported instead of a hang.
// Steps run in order; use then() for a flow of several windows instead of
// several answerers.
class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(QWidget *modal)>;
    static constexpr int DefaultTimeout = 10000;

    // Clicks the button with this caption ("&Sim" or "Sim") or objectName.
    explicit ModalAnswerer(const QString &button, int timeoutMs = DefaultTimeout);
    explicit ModalAnswerer(Action action, int timeoutMs = DefaultTimeout);
    ~ModalAnswerer() override;

    ModalAnswerer &then(const QString &button);
    ModalAnswerer &then(Action action);

    static Action clickButton(const QString &captionOrName);
    static Action pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static Action pressEscape() { return pressKey(Qt::Key_Escape); }

    // Every step has run.
    bool isDone() const { return m_steps.isEmpty() && m_error.isEmpty(); }
    // Processes events until every step has run or the timeout passed.
    bool waitDone();
    // Why the answerer failed; empty when all went well.
    QString error() const { return m_error; }
    // The failure, taken over by a test that expects it (so it is not
    // reported again when the answerer goes).
    QString takeError();

    int answered() const { return int(m_texts.size()); }
    // Per answered window: a box's text (a dialog's title otherwise), its
    // title, its objectName and its message type ("Error", ... or empty).
    QStringList texts() const { return m_texts; }
    QStringList titles() const { return m_titles; }
    QStringList names() const { return m_names; }
    QStringList types() const { return m_types; }
    QString text(int index = 0) const { return m_texts.value(index); }
    QString type(int index = 0) const { return m_types.value(index); }

private:
    void start();
    void poll();
    bool isReady(QWidget *modal);
    void record(QWidget *modal);
    void fail(const QString &why, QWidget *modal);
    bool isIgnored(QWidget *modal) const;
    // Closes a window left by a failure; one that refuses is hidden.
    void dismiss(QWidget *modal);

    QList<Action> m_steps;
    QList<QPointer<QWidget>> m_ignored;
    QList<QPointer<QWidget>> m_dismissed;
    QPointer<QWidget> m_sighted;
    QElapsedTimer m_sightedFor;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_timeout;
    bool m_busy = false;
    QString m_error;
    QStringList m_texts, m_titles, m_names, m_types;
};
