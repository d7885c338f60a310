/*
 * Exercises the shared error window F_Erro through Translate on a library started by
 * LibraryFixture. It covers how a message becomes the shown text, what goes to the clipboard, the
 * accounting inconsistency list, and the ways the window closes. A ModalAnswerer answers each
 * modal dialog as it appears, either by button caption or by a callback that inspects the dialog;
 * waitDone reports whether a dialog was answered. initTestCase creates and installs the window
 * once and every test reuses it, so a test can see the technical message left by an earlier
 * Translate call. inconsistencias reads the inconsistency table over the host connection, outside
 * any window.
 */
#include "LibraryFixture.h"
#include "ModalAnswerer.h"
#include "TestDb.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "app/Application.h"
#include "app/Error.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Clipboard.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

// The error window on a started library: the database's wording, the
// clipboard copy, the accounting path and how the window closes.
class tst_erro : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void accountingPathByMarker_data();
    void accountingPathByMarker();
    void twoErrorsAndClipboard();
    void failingTranslationShowsTechnicalText();
    void accountingListsAndEmpties();
    void closing_data();
    void closing();
    void handlerReachesWindow();

private:
    PGconn *host() const { return m_lib->hostConnection(); }
    // Each accounting path is expected to leave this count at zero, which shows the
    // inconsistencies were consumed rather than left in the table.
    int inconsistencias() {
        return testdb::scalar(host(),
                              "select count(*) from dorva_fis.inconsistencia_contabilizacao")
            .toInt();
    }
    LibraryFixture *m_lib = nullptr;
};

void tst_erro::initTestCase() {
    m_lib = new LibraryFixture();
    m_lib->sync();
    // The window is created only after the fixture's sync; cleanupTestCase releases it before
    // deleting the fixture, the reverse order.
    CriaF_Erro();
    InstalaF_Erro();
    QVERIFY(F_Erro);
}

void tst_erro::cleanupTestCase() {
    LiberaF_Erro();
    QVERIFY(!F_Erro);
    delete m_lib;
}

// The marker is matched case-sensitively: "ctb_online" in lower case takes the ordinary path.
void tst_erro::accountingPathByMarker_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accounting");
    QTest::newRow("marker inside") << "ORA-20001: falha CTB_ONLINE na conta 1.1" << true;
    QTest::newRow("marker at the end") << "erro CTB_ONLINE" << true;
    QTest::newRow("lower case") << "ORA-20001: falha ctb_online na conta" << false;
    QTest::newRow("no marker") << "ORA-20001: falha" << false;
}

void tst_erro::accountingPathByMarker() {
    QFETCH(QString, message);
    QFETCH(bool, accounting);
    {
        // Showing "anterior" first gives MensagemTecnica a known value, so the accounting case can
        // prove that its own message was never stored.
        ModalAnswerer ok("&OK");
        F_Erro->Translate(nullptr, plat::Error("anterior"));
        QVERIFY(ok.waitDone());
    }

    // With no inconsistency recorded the accounting path shows nothing.
    ModalAnswerer answer("&OK", accounting ? 1500 : ModalAnswerer::DefaultTimeout);
    F_Erro->Translate(nullptr, plat::Error(message));
    if (accounting) {
        // No dialog came, and MensagemTecnica still holds "anterior", so the accounting path
        // neither shows nor records the new message.
        QVERIFY(!answer.waitDone());
        answer.takeError();
        QCOMPARE(F_Erro->MensagemTecnica(), QString("anterior"));
    } else {
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(F_Erro->MensagemTecnica(), message);
        // The memo shows only the text before the first line break; these messages have one line,
        // so it equals the whole message.
        QCOMPARE(F_Erro->Memo1->toPlainText(), message.section(u'\n', 0, 0));
    }
    QCOMPARE(inconsistencias(), 0);
}

void tst_erro::twoErrorsAndClipboard() {
    const QString first =
        "ERROR:  duplicate key value violates unique constraint \"pk_x\"\nDETAIL:  Key (id)=(1)";
    const QString second = "ERROR:  permission denied for table processo_compra";
    QString memoWhileShown;
    // The callback reads the memo while the first dialog is still modal and closes it with
    // SpeedButton1; then("&OK") answers the second dialog.
    ModalAnswerer answer([&](QWidget *modal) {
        memoWhileShown = modal->findChild<QPlainTextEdit *>("Memo1")->toPlainText();
        modal->findChild<QAbstractButton *>("SpeedButton1")->click();
    });
    answer.then("&OK");
    F_Erro->Translate(nullptr, plat::Error(first));
    QCOMPARE(memoWhileShown,
             QString("Registro já cadastrado: já existe um registro com esta chave."));
    F_Erro->Translate(nullptr, plat::Error(second));
    QVERIFY(answer.waitDone());

    const QString shown = "Permissão negada: o usuário não tem acesso a esta operação.";
    // After the second call the memo and the clipboard reflect only the second error. The
    // clipboard holds the shown text and the technical text in two headed sections, ending with a
    // line break.
    QCOMPARE(F_Erro->Memo1->toPlainText(), shown);
    F_Erro->Copiarinformaestcnicas1->click();
    QCOMPARE(plat::Clipboard::text(), "****** Mensagem Exibida ******\n" + shown +
                                          "\n\n****** Mensagem Técnica ******\n" + second + "\n");
}

void tst_erro::failingTranslationShowsTechnicalText() {
    // In an aborted transaction the translation query itself fails.
    testdb::exec(host(), "BEGIN");
    try {
        testdb::exec(host(), "select 1/0");
    } catch (const testdb::DbError &) {
    }
    ModalAnswerer answer("&OK");
    F_Erro->Translate(nullptr, plat::Error("ERROR:  division by zero"));
    QVERIFY(answer.waitDone());
    testdb::exec(host(), "ROLLBACK");
    QCOMPARE(F_Erro->Memo1->toPlainText(), QString("ERROR:  division by zero"));
}

void tst_erro::accountingListsAndEmpties() {
    // Each row uses day of month 4 - i, so K1 gets day 3 and K3 day 1, and a 300-character
    // description.
    for (int i = 1; i <= 3; ++i)
        testdb::exec(host(),
                     "select pkg_inconsistencia_contabil.registra(1, $1::timestamp, $2, 'NF', "
                     "'DOC', $3)",
                     {QString("2026-01-0%1").arg(4 - i), QString("K%1").arg(i),
                      QString(300, QChar(u'a' + i))});
    QString footer, caption, period, firstKey;
    int rows = 0, descriptionLength = 0;
    // The list's state is captured while it is modal, and the list is then closed with B_Sair so
    // that Translate returns.
    ModalAnswerer answer([&](QWidget *modal) {
        auto *list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(modal);
        QVERIFY(list);
        caption = list->windowTitle();
        period = list->sPeriodoContabil;
        auto *view = list->findChild<plat::GridTableView *>("cxGrid1DBTableView1");
        footer = view->footerText(view->columnByField("CODIGO_EMPRESA"));
        rows = view->model()->rowCount();
        firstKey = view->valueAt(0, "CHAVE").toString();
        descriptionLength = view->valueAt(0, "DESCRICAO").toString().size();
        list->B_Sair->click();
    });
    // The CTB_ONLINE marker sends this error to the inconsistency list instead of the message
    // dialog.
    F_Erro->Translate(nullptr, plat::Error("ORA-20100: CTB_ONLINE: lançamento sem conta"));
    QVERIFY(answer.waitDone());
    QCOMPARE(caption, QString("Inconsistências Contábeis"));
    QCOMPARE(footer, QString("Total:3"));
    QCOMPARE(rows, 3);
    // K3 carries the earliest day. The 300-character description comes back cut to 250.
    QCOMPARE(firstKey, QString("K3")); // ordered by date
    QCOMPARE(descriptionLength, 250);
    QVERIFY(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} a \\d\\d/\\d\\d/\\d{4}$")
                .match(period)
                .hasMatch());
    // After it closes, the list's global is cleared and the recorded rows are gone.
    QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
    QCOMPARE(inconsistencias(), 0);
    // Nothing is left queued for the next accounting error either.
    testdb::exec(host(), "select pkg_inconsistencia_contabil.grava_inconsistencia()");
    QCOMPARE(inconsistencias(), 0);
}

void tst_erro::closing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter in the message") << "enter";
    QTest::newRow("&OK") << "ok";
    QTest::newRow("Fechar") << "fechar";
}

void tst_erro::closing() {
    QFETCH(QString, how);
    ModalAnswerer answer([&](QWidget *modal) {
        auto *erro = static_cast<TF_Erro *>(modal);
        if (how == "enter") {
            erro->Memo1->setFocus();
            // Return in the memo closes the window as OK without typing a line break into it, as
            // the last check confirms.
            QTest::keyClick(erro->Memo1, Qt::Key_Return);
        } else if (how == "ok") {
            erro->SpeedButton1->click();
        } else {
            erro->Fechar1->click();
        }
    });
    F_Erro->Translate(nullptr, plat::Error("falha qualquer"));
    QVERIFY(answer.waitDone());
    // All three ways end with mrOk and a hidden window.
    QCOMPARE(F_Erro->modalResult(), plat::mrOk);
    QVERIFY(!F_Erro->isVisible());
    QCOMPARE(F_Erro->Memo1->toPlainText(), QString("falha qualquer")); // no line break typed
}

void tst_erro::handlerReachesWindow() {
    QObject sender;
    ModalAnswerer answer("&OK");
    // guarded runs the lambda and hands a thrown plat::Error to the error window. Here the column
    // name comes back in upper case in the translated text.
    plat::guarded(&sender, [] { throw plat::Error("ERROR:  null value in column \"descricao\""); });
    QVERIFY(answer.waitDone());
    QCOMPARE(F_Erro->Memo1->toPlainText(), QString("Campo obrigatório não informado: DESCRICAO."));
    // The silent abort never reaches it.
    plat::guarded(&sender, [] { plat::abort(); });
}

QTEST_MAIN(tst_erro)
#include "tst_erro.moc"
