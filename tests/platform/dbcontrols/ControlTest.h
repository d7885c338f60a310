#pragma once

#include "DataTestDb.h"
#include "dbcontrols/DataSource.h"
#include "lang/LangDispatcher.h"

#include <QLineEdit>
#include <QObject>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

// The controls' test data: items with a text, a number, a date, flags in
// three styles and a unit code, and the units the code looks up. Item 3
// has a unit that is not in the list. A quote's numbers of their own
// kinds: a freight that cannot be negative, days of three digits, a rate
// that can, a discount between 0 and 100.
QStringList controlTables();

// Opens q on "Data_Base" with sql.
void openSql(plat::Query &q, const QString &sql);

// A shown, active window with the control under test and a plain edit
// that takes the focus away from it.
class ControlWindow : public QWidget {
public:
    ControlWindow();

    template <class W> W *add(W *widget) {
        widget->setParent(this);
        layout->insertWidget(0, widget);
        return widget;
    }

    bool showActive();

    // Focus into control, as the user clicking it.
    static void enter(QWidget *control) { control->setFocus(Qt::MouseFocusReason); }
    void leave() { other->setFocus(Qt::TabFocusReason); }
    // Leaves a control whose text is refused: the refusal's text, its box
    // answered with Return (empty, failing the test, when none came).
    QString leaveRefused();
    // A label naming the control, as the user reads it ("&Preço:").
    void label(QWidget *control, const QString &text);

    QVBoxLayout *layout;
    QLineEdit *other;
};

// The session speaks the language while it lives (the platform's own
// texts follow it).
class SessionLanguage {
public:
    explicit SessionLanguage(int language);
    ~SessionLanguage();
    SessionLanguage(const SessionLanguage &) = delete;
    SessionLanguage &operator=(const SessionLanguage &) = delete;

private:
    plat::LangDispatcher m_dispatcher;
};

// The base of the data-aware control tests: the controls' tables in a
// database of the test case's own; for each test function the items open
// on their first row, a data source over them named as the screens name
// their main one ("DS_MainTable") and a window for the control. A test
// that needs more declares init() or cleanup() of its own and calls these.
class ControlTest : public QObject {
    Q_OBJECT
protected:
    explicit ControlTest(const QString &databasePrefix) : m_prefix(databasePrefix) {}

protected slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

protected:
    std::unique_ptr<DataTestDb> m_db;
    std::unique_ptr<plat::Query> m_items;
    std::unique_ptr<plat::DataSource> m_source;
    std::unique_ptr<ControlWindow> m_window;

private:
    QString m_prefix;
};
