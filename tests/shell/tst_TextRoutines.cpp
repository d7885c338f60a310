// The routines of U_DORVA that run no SQL.
#include "U_DORVA.h"
#include "data/Query.h"

#include "NumEdit.h"
#include "dbcontrols/DBCheckBox.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBMemo.h"
#include "grids/DBGrid.h"
#include "grids/Grid.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {
// One control of the kind named, as the screens build them.
QWidget *makeControl(const QString &kind, QWidget *parent) {
    // Unknown kinds fall through to nullptr, which the per-kind test reports with the kind's name.
    if (kind == "QLineEdit")
        return new QLineEdit(parent);
    if (kind == "plat::DBEdit")
        return new plat::DBEdit(parent);
    // A masked line edit is a QLineEdit too, yet its data row expects it disabled rather than made
    // read-only.
    if (kind == "masked") {
        auto *masked = new QLineEdit(parent);
        masked->setInputMask("99/99/9999");
        return masked;
    }
    if (kind == "TNumEdit")
        return new TNumEdit(parent);
    if (kind == "QPlainTextEdit")
        return new QPlainTextEdit(parent);
    if (kind == "plat::DBMemo")
        return new plat::DBMemo(parent);
    if (kind == "QPushButton")
        return new QPushButton(parent);
    // The tool button takes a name, a caption with an accelerator, and an empty third argument.
    if (kind == "plat::ToolButton")
        return new plat::ToolButton(parent, "B_Teste", "&Teste", QString());
    if (kind == "QCheckBox")
        return new QCheckBox(parent);
    if (kind == "plat::DBCheckBox")
        return new plat::DBCheckBox(parent);
    if (kind == "QDateEdit")
        return new QDateEdit(parent);
    if (kind == "plat::DBDateEdit")
        return new plat::DBDateEdit(parent);
    // Starts read-only, so the test can see whether the routine clears a read-only state it did
    // not set.
    if (kind == "read-only QSpinBox") {
        auto *spin = new QSpinBox(parent);
        spin->setReadOnly(true);
        return spin;
    }
    if (kind == "plat::DBLookupComboBox")
        return new plat::DBLookupComboBox(parent);
    if (kind == "plat::Grid")
        return new plat::Grid(parent);
    // Made editable so that it owns an inner QLineEdit, which the test checks is left untouched.
    if (kind == "QComboBox") {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        return combo;
    }
    if (kind == "plat::DBGrid")
        return new plat::DBGrid(parent);
    if (kind == "QListView")
        return new QListView(parent);
    if (kind == "QRadioButton")
        return new QRadioButton(parent);
    if (kind == "QLabel")
        return new QLabel(parent);
    return nullptr;
}
} // namespace

class tst_TextRoutines : public QObject {
    Q_OBJECT
private slots:
    void substituiTexto_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("result");
        // Replacement works left to right without rescanning: "aaa" matches "aa" once at the
        // start, and the lone "a" left over does not match, giving "ba".
        QTest::newRow("not rescanned") << "aaa"
                                       << "aa"
                                       << "b"
                                       << "ba";
        // Only an exact-case match is replaced, so "Aa" stays.
        QTest::newRow("case-sensitive") << "Aa aa"
                                        << "aa"
                                        << "x"
                                        << "Aa x";
        // An empty pattern leaves the text as it was instead of matching everywhere.
        QTest::newRow("empty pattern") << "abc"
                                       << ""
                                       << "x"
                                       << "abc";
        // A replacement that contains the pattern is not replaced again, so each ":" becomes
        // exactly "::".
        QTest::newRow("longer replacement") << "a:b:c"
                                            << ":"
                                            << "::"
                                            << "a::b::c";
    }
    void substituiTexto() {
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, result);
        QCOMPARE(SubstituiTexto(text, from, to), result);
    }

    void ativaTrechoSQL_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("activate");
        QTest::addColumn<QString>("result");
        const QString inactive = "select 1 /*FILTRO(R) and x = ::P FILTRO(R)*/ from dual";
        const QString active = "select 1 /*FILTRO(I)*/ and x = :P /*FILTRO(F)*/ from dual";
        QTest::newRow("activate") << inactive << true << active;
        QTest::newRow("deactivate") << active << false << inactive;
        // Activating a section that is already active changes nothing.
        QTest::newRow("already active") << active << true << active;
        // Every section of the same name is switched, not only the first.
        QTest::newRow("two sections")
            << "/*FILTRO(R) a FILTRO(R)*/ x /*FILTRO(R) b = ::Q FILTRO(R)*/" << true
            << "/*FILTRO(I)*/ a /*FILTRO(F)*/ x /*FILTRO(I)*/ b = :Q /*FILTRO(F)*/";
        // An end marker that comes before any start leaves the text unchanged.
        QTest::newRow("end before start")
            << "FILTRO(R)*/ a /*FILTRO(R) b" << true << "FILTRO(R)*/ a /*FILTRO(R) b";
        // A start marker with no matching end leaves the text unchanged.
        QTest::newRow("start without end")
            << "x /*FILTRO(R) and ::P" << true << "x /*FILTRO(R) and ::P";
    }
    void ativaTrechoSQL() {
        QFETCH(QString, text);
        QFETCH(bool, activate);
        QFETCH(QString, result);
        QCOMPARE(AtivaTrechoSQL(text, {"FILTRO"}, activate), result);
    }

    // Name A has no section here, and B is still switched, so a missing name does not stop the
    // loop.
    void activateSqlSectionGoesOnAfterAMissingName() {
        QCOMPARE(AtivaTrechoSQL("/*B(R) b B(R)*/", {"A", "B"}, true),
                 QString("/*B(I)*/ b /*B(F)*/"));
    }

    // The routine reaches controls through nested widgets. Switched off, a line edit turns
    // read-only but stays enabled, while a button is disabled.
    void habilitaControles() {
        QWidget panel;
        auto *inner = new QWidget(&panel);
        auto *edit = new QLineEdit(inner);
        auto *button = new QPushButton(&panel);
        HabilitaControles(&panel, false);
        QVERIFY(edit->isReadOnly());
        QVERIFY(edit->isEnabled());
        QVERIFY(!button->isEnabled());
        HabilitaControles(&panel, true);
        QVERIFY(!edit->isReadOnly());
        QVERIFY(button->isEnabled());
    }

    // Each kind of control inside a group box, switched off and on again:
    // what turns read-only, what is disabled, what is left as it was.
    void enableControlsPerKind_data() {
        // readOnlyWhenOff and enabledWhenOff describe each control after switching off. Both false
        // means disabled; enabled with no read-only means left as it was.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readOnlyWhenOff");
        QTest::addColumn<bool>("enabledWhenOff");
        QTest::newRow("plain edit") << "QLineEdit" << true << true;
        QTest::newRow("data-aware edit") << "plat::DBEdit" << true << true;
        // The mask changes how the routine treats a line edit: the rule for plain edits does not
        // apply to it.
        QTest::newRow("masked edit") << "masked" << false << false;
        QTest::newRow("numeric edit") << "TNumEdit" << false << false;
        QTest::newRow("memo") << "QPlainTextEdit" << false << false;
        QTest::newRow("data-aware memo") << "plat::DBMemo" << false << false;
        QTest::newRow("button") << "QPushButton" << false << false;
        QTest::newRow("speed button") << "plat::ToolButton" << false << false;
        QTest::newRow("check box") << "QCheckBox" << false << false;
        QTest::newRow("data-aware check box") << "plat::DBCheckBox" << false << false;
        QTest::newRow("date edit") << "QDateEdit" << false << false;
        QTest::newRow("data-aware date edit") << "plat::DBDateEdit" << false << false;
        // It stays read-only because it already was, and it is disabled as well.
        QTest::newRow("read-only spin box") << "read-only QSpinBox" << true << false;
        QTest::newRow("look-up combo box") << "plat::DBLookupComboBox" << false << false;
        QTest::newRow("grid") << "plat::Grid" << false << false;
        // These kinds are left alone, neither disabled nor made read-only; a kind without a
        // readOnly property reads as false.
        QTest::newRow("plain combo box") << "QComboBox" << false << true;
        QTest::newRow("data grid") << "plat::DBGrid" << false << true;
        QTest::newRow("list view") << "QListView" << false << true;
        QTest::newRow("radio button") << "QRadioButton" << false << true;
        QTest::newRow("label") << "QLabel" << false << true;
    }
    void enableControlsPerKind() {
        QFETCH(QString, kind);
        QFETCH(bool, readOnlyWhenOff);
        QFETCH(bool, enabledWhenOff);
        QWidget container;
        auto *box = new QGroupBox(&container);
        QWidget *control = makeControl(kind, box);
        QVERIFY2(control, qPrintable(kind));
        // The inner edits of combo and spin boxes are theirs, not the routine's.
        auto innerEditsReadOnly = [&] {
            QStringList states;
            for (auto *inner : control->findChildren<QLineEdit *>())
                states << (inner->isReadOnly() ? "read-only" : "editable");
            return states;
        };
        // The inner edits' states are taken before any switching, so both later checks compare
        // against the control's own defaults.
        const QStringList inner = innerEditsReadOnly();
        // The starting read-only state is what switching on must restore: false for edits, true
        // for the read-only spin box.
        const bool readOnlyBefore = control->property("readOnly").toBool();

        HabilitaControles(&container, false);
        QCOMPARE(control->property("readOnly").toBool(), readOnlyWhenOff);
        QCOMPARE(control->isEnabled(), enabledWhenOff);
        // The group box holding the control is never disabled, or everything inside it would look
        // disabled whatever the routine did to the control.
        QVERIFY(box->isEnabled());
        if (!control->inherits("QLineEdit"))
            QCOMPARE(innerEditsReadOnly(), inner);

        HabilitaControles(&container, true);
        QCOMPARE(control->property("readOnly").toBool(), readOnlyBefore);
        // Every kind ends enabled after switching back on.
        QVERIFY(control->isEnabled());
        if (!control->inherits("QLineEdit"))
            QCOMPARE(innerEditsReadOnly(), inner);
    }

    void registroAlterado() {
        plat::Query table;
        table.createDataSet(
            {{"CODIGO", plat::FieldType::Integer}, {"NOME", plat::FieldType::String}});
        // A null dataset and a browsing dataset with no record both count as unchanged.
        QVERIFY(!RegistroAlterado(nullptr));
        QVERIFY(!RegistroAlterado(&table)); // browse, no record

        table.append();
        // A freshly appended record with all fields null counts as unchanged until a field gets a
        // value.
        QVERIFY(!RegistroAlterado(&table)); // insert, every field null
        table.fieldByName("NOME").setAsString("abc");
        QVERIFY(RegistroAlterado(&table));
        table.post();
        // Once posted and browsing again, a changed string field no longer counts.
        QVERIFY(!RegistroAlterado(&table)); // browse: only a modified blob counts

        table.edit();
        table.fieldByName("NOME").setAsString("xyz");
        QVERIFY(RegistroAlterado(&table));
        // Typing the old value back counts as no change, so the routine compares values with the
        // originals rather than noting that a field was written.
        table.fieldByName("NOME").setAsString("abc"); // typed back
        QVERIFY(!RegistroAlterado(&table));
        table.cancel();
        table.close();
        QVERIFY(!RegistroAlterado(&table));
    }

    // A value compared in its type: an untouched date, time stamp, boolean
    // or number is no change, whatever text it would show.
    void registroAlteradoComparesInTheFieldsType_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("other");
        QTest::newRow("date") << "DIA" << QVariant(QDate(2024, 2, 1));
        QTest::newRow("time stamp")
            << "MOMENTO" << QVariant(QDateTime(QDate(2024, 1, 31), QTime(10, 20, 31)));
        QTest::newRow("boolean") << "ATIVO" << QVariant(false);
        // 0.1+0.2 is not exactly 0.3 as a double, so this counts as a change even though both
        // could print the same.
        QTest::newRow("number") << "VALOR" << QVariant(0.3);
        QTest::newRow("integer") << "QTDE" << QVariant(8);
    }
    void registroAlteradoComparesInTheFieldsType() {
        QFETCH(QString, field);
        QFETCH(QVariant, other);
        plat::Query table;
        table.createDataSet({{"DIA", plat::FieldType::Date},
                             {"MOMENTO", plat::FieldType::DateTime},
                             {"ATIVO", plat::FieldType::Boolean},
                             {"VALOR", plat::FieldType::Numeric},
                             {"QTDE", plat::FieldType::Integer}});
        // The record is appended and posted first, so the edit starts from stored values.
        table.append();
        table.fieldByName("DIA").setValue(QDate(2024, 1, 31));
        table.fieldByName("MOMENTO").setValue(QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30)));
        table.fieldByName("ATIVO").setValue(true);
        table.fieldByName("VALOR").setValue(0.1 + 0.2);
        table.fieldByName("QTDE").setValue(7);
        table.post();

        table.edit();
        QVERIFY(!RegistroAlterado(&table)); // untouched
        const QVariant before = table.fieldByName(field).value();
        table.fieldByName(field).setValue(other);
        QVERIFY(RegistroAlterado(&table));
        // Putting the original value back must read as unchanged again in every field type.
        table.fieldByName(field).setValue(before); // put back
        QVERIFY(!RegistroAlterado(&table));
        // Clearing a field to null counts as a change.
        table.fieldByName(field).clear();
        QVERIFY(RegistroAlterado(&table));
        table.cancel();
    }

    void iif() {
        QCOMPARE(Iif(true, 1, 2), QVariant(1));
        QCOMPARE(Iif(0, "a", "b"), QVariant("b"));
        // A condition that is an invalid QVariant makes Iif throw instead of picking a branch.
        QVERIFY_THROWS_EXCEPTION(std::exception, Iif(QVariant(), 1, 2));
    }
};

QTEST_MAIN(tst_TextRoutines)
#include "tst_TextRoutines.moc"
