/*
 * Tests the plat message box functions by answering each modal box with a ModalAnswerer. The
 * answerer is created before the box opens, then clicks a named button or presses Esc when the box
 * appears, and records the box's text, type, titles and object names. The data-driven test wraps
 * each function in an Ask that returns the button result as an int. The other tests collect button
 * names and captions through a callback, expect errors instead of a blocked run when the button or
 * the box is missing, and use then() to answer a series of boxes.
 */
#include "ModalAnswerer.h"
#include "windows/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

using Ask = std::function<int()>;
// Registers the std::function type so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Ask)

namespace {
const QString Text = QStringLiteral("Deseja excluir registro?");

// The show functions return nothing, so the Ask returns mrOk once show() comes back; the row's
// expected value can only be reached after the box has closed.
Ask ask(void (*show)(const QString &)) {
    return [show] {
        show(Text);
        return int(plat::mrOk);
    };
}
} // namespace

class tst_MessageBox : public QObject {
    Q_OBJECT
private slots:
    void boxAnswersWithItsButton_data();
    void boxAnswersWithItsButton();
    void buttonsCarryTheirNames();
    void answererFailsInsteadOfHanging();
    void answererRunsAFlowOfBoxes();
};

void tst_MessageBox::boxAnswersWithItsButton_data() {
    QTest::addColumn<Ask>("show");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");

    // confirm() gives a bool, mapped to mrYes or mrNo so that every row compares ints.
    const Ask confirm = [] { return plat::confirm(Text) ? int(plat::mrYes) : int(plat::mrNo); };
    const Ask yesNoCancel = [] { return int(plat::askYesNoCancel(Text)); };
    QTest::newRow("error") << ask(plat::showError) << "OK" << int(plat::mrOk) << "Error"
                           << "Erro";
    QTest::newRow("warning") << ask(plat::showWarning) << "OK" << int(plat::mrOk) << "Warning"
                             << "Aviso";
    QTest::newRow("information") << ask(plat::showInformation) << "OK" << int(plat::mrOk)
                                 << "Information"
                                 << "Informação";
    QTest::newRow("plain message") << ask(plat::showMessage) << "OK" << int(plat::mrOk) << "Message"
                                   << QGuiApplication::applicationDisplayName();
    // Rows name a button by its caption ("&Sim", "Não") or by its object name ("No"), and expect
    // the same result either way.
    QTest::newRow("confirm yes") << confirm << "&Sim" << int(plat::mrYes) << "Confirmation"
                                 << "Confirmação";
    QTest::newRow("confirm no by name") << confirm << "No" << int(plat::mrNo) << "Confirmation"
                                        << "Confirmação";
    // Esc counts as No on a two-button confirmation but as Cancel on yes/no/cancel, as the last
    // row shows.
    QTest::newRow("confirm Esc is no") << confirm << "<Esc>" << int(plat::mrNo) << "Confirmation"
                                       << "Confirmação";
    QTest::newRow("yes/no/cancel no") << yesNoCancel << "Não" << int(plat::mrNo) << "Confirmation"
                                      << "Confirmação";
    QTest::newRow("yes/no/cancel Esc is cancel")
        << yesNoCancel << "<Esc>" << int(plat::mrCancel) << "Confirmation"
        << "Confirmação";
}

void tst_MessageBox::boxAnswersWithItsButton() {
    QFETCH(Ask, show);
    QFETCH(QString, answer);
    QFETCH(int, expected);
    QFETCH(QString, type);
    QFETCH(QString, title);
    // "<Esc>" is only a marker that selects pressEscape(); any other value is a button to click.
    // The answerer has to exist before show(), because the modal box does not return until it is
    // closed.
    ModalAnswerer answerer(answer == "<Esc>" ? ModalAnswerer::pressEscape()
                                             : ModalAnswerer::clickButton(answer));
    QCOMPARE(show(), expected);
    QVERIFY(answerer.isDone());
    QCOMPARE(answerer.text(), Text);
    QCOMPARE(answerer.type(), type);
    QCOMPARE(answerer.titles().value(0), title);
    // value(0) reads the first box's data and gives an empty string if no box was recorded, so the
    // compare fails instead of crashing.
    QCOMPARE(answerer.names().value(0), "MessageBox");
}

void tst_MessageBox::buttonsCarryTheirNames() {
    QStringList names;
    // The callback receives the box itself, records each visible button as objectName=caption, and
    // then closes the box with its escape button, which gives mrCancel.
    ModalAnswerer answerer([&](QWidget *box) {
        for (auto *button : box->findChildren<QAbstractButton *>())
            if (button->isVisible())
                names << button->objectName() + "=" + button->text();
        static_cast<QMessageBox *>(box)->escapeButton()->click();
    });
    QCOMPARE(plat::askYesNoCancel(Text), plat::mrCancel);
    // Sorted so the compare does not depend on the order findChildren returns.
    names.sort();
    QCOMPARE(names, (QStringList{"Cancel=Cancelar", "No=&Não", "Yes=&Sim"}));
}

void tst_MessageBox::answererFailsInsteadOfHanging() {
    {
        // No button has this caption, yet showError() still returns and the failure is reported as
        // an error string.
        ModalAnswerer missing(QStringLiteral("&Talvez"));
        plat::showError(Text);
        QVERIFY(missing.takeError().contains("no button"));
    }
    {
        // With 50 as the second argument and no box ever shown, waitDone() returns false rather
        // than blocking.
        ModalAnswerer nothing(QStringLiteral("OK"), 50);
        QVERIFY(!nothing.waitDone());
        QVERIFY(nothing.takeError().contains("no modal window appeared"));
    }
    {
        // A box that comes after the failure is closed too: the code that
        // shows it returns.
        ModalAnswerer late(QStringLiteral("OK"), 50);
        QVERIFY(!late.waitDone());
        // The box appears only after the failure, yet it is still closed and askYesNoCancel()
        // returns mrCancel.
        QCOMPARE(plat::askYesNoCancel(Text), plat::mrCancel);
        QVERIFY(late.takeError().contains("no modal window appeared"));
    }
}

void tst_MessageBox::answererRunsAFlowOfBoxes() {
    // "&Não" answers the confirmation, so confirmed is false; the queued "OK" then closes the
    // information box.
    ModalAnswerer answerer(QStringLiteral("&Não"));
    answerer.then(QStringLiteral("OK"));
    const bool confirmed = plat::confirm(QStringLiteral("Gravar?"));
    plat::showInformation(QStringLiteral("Nada gravado."));
    QVERIFY(!confirmed);
    QVERIFY(answerer.isDone());
    QCOMPARE(answerer.texts(), (QStringList{"Gravar?", "Nada gravado."}));
}

QTEST_MAIN(tst_MessageBox)
#include "tst_MessageBox.moc"
