/*
 * Builds the shared fixture for the data-aware control tests: the SQL for the items, units and
 * quotes tables, a helper that reopens a query on the test database, a window that hosts the
 * control under test beside a second edit that takes the focus away, and a guard that installs a
 * session language dispatcher while it lives. ControlTest creates the database once per test case.
 * For each test function it opens the items ordered by id, puts a data source named "DS_MainTable"
 * over them and builds a fresh window. cleanup() destroys these in the reverse order, so the
 * window and the source go before the query they point at.
 */
#include "ControlTest.h"

#include "ModalAnswerer.h"
#include "lang/SessionLanguage.h"

#include <QLabel>
#include <QTest>

// Row 2 holds nulls in price, born and notes, and row 3 holds nulls in all three flag columns, so
// each control meets an empty value. Row 3's unit_code 9 has no row in units.
QStringList controlTables() {
    QStringList sql = testTable(
        QStringLiteral("items"),
        QStringLiteral("id numeric(10) PRIMARY KEY, name varchar(40), price numeric(12,2), "
                       "born pg_catalog.date, active varchar(1), flag varchar(1), ok boolean, "
                       "notes text, unit_code numeric(5)"),
        {QStringLiteral("1, 'Caneta', 12.50, '2024-01-31', 'S', '1', true, 'azul', 1"),
         QStringLiteral("2, 'Lápis', NULL, NULL, 'N', '0', false, NULL, 2"),
         QStringLiteral("3, 'Borracha', 3, '1999-12-31', NULL, NULL, NULL, 'macia', 9")});
    sql << testTable(QStringLiteral("units"),
                     QStringLiteral("code numeric(5) PRIMARY KEY, description varchar(30)"),
                     {QStringLiteral("1, 'Unidade'"), QStringLiteral("2, 'Caixa'"),
                      QStringLiteral("3, 'Pacote'")});
    // freight carries two checks, the second refusing NaN, while rate has none, so quote 1 may
    // start with the negative rate -2.5; the DBEdit tests lean on these checks both as typed and
    // when the server refuses a post.
    sql << testTable(QStringLiteral("quotes"),
                     QStringLiteral("id numeric(10) PRIMARY KEY, freight numeric CHECK (freight "
                                    ">= 0) CHECK (freight <> 'NaN'), days numeric(3), "
                                    "rate numeric, "
                                    "discount numeric(5, 2) CHECK (discount BETWEEN 0 AND 100)"),
                     {QStringLiteral("1, 30, 10, -2.5, 5")});
    return sql;
}

// Closing first lets a query that is already open be reused with a new statement; the database
// name is set on every call, so a fresh Query needs no other setup.
void openSql(plat::Query &q, const QString &sql) {
    q.close();
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(sql);
    q.open();
}

// add() inserts each control at index 0, so the edit named "other" stays below every control added
// through it and is always there to receive the focus in leave().
ControlWindow::ControlWindow() : layout(new QVBoxLayout(this)), other(new QLineEdit(this)) {
    other->setObjectName(QStringLiteral("other"));
    layout->addWidget(other);
}

QString ControlWindow::leaveRefused() {
    // The answerer is set up before leave() so that a refusal box opened while the focus moves
    // gets its Return.
    ModalAnswerer answer(ModalAnswerer::pressKey(Qt::Key_Return));
    leave();
    // When no box came, the empty string makes the caller's QCOMPARE against the expected message
    // fail.
    if (!answer.waitDone())
        return {};
    return answer.text().trimmed();
}

void ControlWindow::label(QWidget *control, const QString &text) {
    // The label is added through add(), so it sits above the control; the tests expect refusals to
    // quote its text without the ampersand and colon, "&Preço:" showing as "Preço".
    add(new QLabel(text))->setBuddy(control);
}

// The language is set before the dispatcher is installed, so the session never sees it without
// one; the destructor installs null whatever was active, so only one of these can live at a time.
SessionLanguage::SessionLanguage(int language) {
    m_dispatcher.setActiveLanguage(language);
    plat::setSessionDispatcher(&m_dispatcher);
}

SessionLanguage::~SessionLanguage() {
    plat::setSessionDispatcher(nullptr);
}

bool ControlWindow::showActive() {
    show();
    activateWindow();
    // False when the window is not active within QTest's wait; the focus and key tests check this
    // with QVERIFY before they type.
    return QTest::qWaitForWindowActive(this);
}

void ControlTest::initTestCase() {
    // One database for the whole test case, built from the prefix each test class passes and the
    // controls' tables, and dropped in cleanupTestCase().
    m_db = std::make_unique<DataTestDb>(m_prefix, controlTables());
}

void ControlTest::cleanupTestCase() {
    m_db.reset();
}

// The query opens on its first row, id 1, so every test function starts on "Caneta" whatever the
// one before it left current.
void ControlTest::init() {
    m_items = std::make_unique<plat::Query>();
    openSql(*m_items, QStringLiteral("SELECT * FROM public.items ORDER BY id"));
    m_source = std::make_unique<plat::DataSource>(m_items.get());
    m_source->setObjectName(QStringLiteral("DS_MainTable"));
    m_window = std::make_unique<ControlWindow>();
}

void ControlTest::cleanup() {
    m_window.reset();
    m_source.reset();
    m_items.reset();
}
