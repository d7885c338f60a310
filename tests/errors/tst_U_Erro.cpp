/*
 * Exercises the application's single error window, F_Erro, by raising errors through Translate or
 * the guarded handler and answering its modal dialogs with ModalAnswerer objects that either press
 * a named button or run a callback while the modal is up. The window is created once for the whole
 * suite and freed at the end, so each slot inherits the memo and technical message left by the one
 * before. The tests check which text the user sees and which is kept as technical text, the
 * clipboard copy, how a CTB_ONLINE marker diverts the error to the accounting inconsistency list,
 * the ways the window closes, and behaviour after the server kills the session.
 */
#include "Library.h"
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "TestDb.h"
#include "TitleClick.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_Erro.h"
#include "U_Notify.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Clipboard.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

// The error window on a started library: the database's wording, the
// clipboard copy, the accounting path and how the window closes.
class tst_U_Erro : public LibrarySuite {
    Q_OBJECT
    void prepareSuite() override;
    void finishSuite() override;

private slots:
    void accountingPathByMarker_data();
    void accountingPathByMarker();
    void twoErrorsAndClipboard();
    void failingTranslationShowsTechnicalText();
    void accountingListsAndEmpties();
    void closing_data();
    void closing();
    void handlerReachesWindow();
    void lostConnection();

private:
    // Test queries run on the library's own host connection, so they see and change the same
    // session state that the window's translation query uses.
    PGconn *host() const { return m_lib->hostConnection(); }
    // The accounting tests expect this count to drop back to 0 once the window has listed the
    // inconsistencies.
    int inconsistencyCount() {
        return testdb::scalar(host(),
                              "select count(*) from dorva_fis.inconsistencia_contabilizacao")
            .toInt();
    }
};

// The window is created and then installed as the handler, and the global pointer must be set
// before any slot runs.
void tst_U_Erro::prepareSuite() {
    createErrorWindow();
    installErrorWindow();
    QVERIFY(F_Erro);
}

// Freeing the window must also reset the global pointer to null.
void tst_U_Erro::finishSuite() {
    freeErrorWindow();
    QVERIFY(!F_Erro);
}

// Matching is case-sensitive: "ctb_online" in lower case takes the plain error path.
void tst_U_Erro::accountingPathByMarker_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accounting");
    QTest::newRow("marker inside") << "ORA-20001: falha CTB_ONLINE na conta 1.1" << true;
    QTest::newRow("marker at the end") << "erro CTB_ONLINE" << true;
    QTest::newRow("lower case") << "ORA-20001: falha ctb_online na conta" << false;
    QTest::newRow("no marker") << "ORA-20001: falha" << false;
}

void tst_U_Erro::accountingPathByMarker() {
    QFETCH(QString, message);
    QFETCH(bool, accounting);
    {
        // A known error is shown and dismissed first, so the accounting case can prove that the
        // plain window never replaced its technical message.
        ModalAnswerer ok("&OK");
        F_Erro->Translate(nullptr, plat::Error("anterior"));
        QVERIFY(ok.waitDone());
    }

    // With no inconsistency recorded the accounting path shows nothing.
    ModalAnswerer answer("&OK", accounting ? 1500 : ModalAnswerer::DefaultTimeout);
    F_Erro->Translate(nullptr, plat::Error(message));
    if (accounting) {
        QVERIFY(!answer.waitDone());
        answer.takeError();
        QCOMPARE(F_Erro->technicalMessage(), QString("anterior"));
    } else {
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(F_Erro->technicalMessage(), message);
        // Only the first line of the message is shown. For "a\nb" the memo would read "a"; every
        // row here is one line, so it equals the message.
        QCOMPARE(F_Erro->Memo1->toPlainText(), message.section(u'\n', 0, 0));
    }
    QCOMPARE(inconsistencyCount(), 0);
}

void tst_U_Erro::twoErrorsAndClipboard() {
    const QString first =
        "ERROR:  duplicate key value violates unique constraint \"pk_x\"\nDETAIL:  Key (id)=(1)";
    const QString second = "ERROR:  permission denied for table processo_compra";
    QString memoWhileShown;
    // The callback reads the memo while the first dialog is still modal, then presses OK; then()
    // queues a plain "&OK" answer for the second dialog.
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
    QCOMPARE(F_Erro->Memo1->toPlainText(), shown);
    // The copy is taken after the second error, so both sections must hold that error's texts and
    // not the first one's.
    F_Erro->Copiarinformaestcnicas1->click();
    QCOMPARE(plat::Clipboard::text(), "****** Mensagem Exibida ******\n" + shown +
                                          "\n\n****** Mensagem Técnica ******\n" + second + "\n");
}

void tst_U_Erro::failingTranslationShowsTechnicalText() {
    // In an aborted transaction the translation query itself fails.
    testdb::exec(host(), "BEGIN");
    // The failing statement leaves the host transaction aborted, so the window's own translation
    // query fails and the raw text is shown instead.
    try {
        testdb::exec(host(), "select 1/0");
    } catch (const testdb::DbError &) {
    }
    ModalAnswerer answer("&OK");
    F_Erro->Translate(nullptr, plat::Error("ERROR:  division by zero"));
    QVERIFY(answer.waitDone());
    // The rollback comes before the comparison, so a failed check cannot leave the host session
    // stuck in the aborted transaction.
    testdb::exec(host(), "ROLLBACK");
    QCOMPARE(F_Erro->Memo1->toPlainText(), QString("ERROR:  division by zero"));
}

void tst_U_Erro::accountingListsAndEmpties() {
    // Row i gets date 2026-01-0(4-i), key Ki and 300 copies of the letter after 'a'+i. K3
    // therefore has the earliest date (01-01) and must come first.
    for (int i = 1; i <= 3; ++i)
        testdb::exec(host(),
                     "select pkg_inconsistencia_contabil.registra(1, $1::timestamp, $2, 'NF', "
                     "'DOC', $3)",
                     {QString("2026-01-0%1").arg(4 - i), QString("K%1").arg(i),
                      QString(300, QChar(u'a' + i))});
    QString footer, caption, period, firstKey;
    int rows = 0, descriptionLength = 0;
    // The list is inspected while it is modal and is then closed with B_Sair, which lets Translate
    // return.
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
    F_Erro->Translate(nullptr, plat::Error("ORA-20100: CTB_ONLINE: lançamento sem conta"));
    QVERIFY(answer.waitDone());
    QCOMPARE(caption, QString("Inconsistências Contábeis"));
    QCOMPARE(footer, QString("Total:3"));
    QCOMPARE(rows, 3);
    QCOMPARE(firstKey, QString("K3")); // ordered by date
    // Each description is 300 characters long, but the grid holds only 250 of them.
    QCOMPARE(descriptionLength, 250);
    QVERIFY(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} a \\d\\d/\\d\\d/\\d{4}$")
                .match(period)
                .hasMatch());
    // Closing the list must also free its global form.
    QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
    QCOMPARE(inconsistencyCount(), 0);
    // Nothing is left queued for the next accounting error either.
    testdb::exec(host(), "select pkg_inconsistencia_contabil.grava_inconsistencia()");
    QCOMPARE(inconsistencyCount(), 0);
}

void tst_U_Erro::closing_data() {
    // Every route must close the window with mrOk.
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter in the message") << "enter";
    QTest::newRow("&OK") << "ok";
    QTest::newRow("Fechar") << "fechar";
}

void tst_U_Erro::closing() {
    QFETCH(QString, how);
    ModalAnswerer answer([&](QWidget *modal) {
        auto *error = static_cast<TF_Erro *>(modal);
        if (how == "enter") {
            error->Memo1->setFocus();
            QTest::keyClick(error->Memo1, Qt::Key_Return);
        } else if (how == "ok") {
            error->SpeedButton1->click();
        } else {
            error->Fechar1->click();
        }
    });
    F_Erro->Translate(nullptr, plat::Error("falha qualquer"));
    QVERIFY(answer.waitDone());
    QCOMPARE(F_Erro->modalResult(), plat::mrOk);
    QVERIFY(!F_Erro->isVisible());
    // Return must close the window rather than be typed into the memo.
    QCOMPARE(F_Erro->Memo1->toPlainText(), QString("falha qualquer")); // no line break typed
}

void tst_U_Erro::handlerReachesWindow() {
    QObject sender;
    ModalAnswerer answer("&OK");
    // A plat::Error thrown inside guarded reaches the window. The column name in the quoted
    // message comes back in upper case inside the plain text.
    plat::guarded(&sender, [] { throw plat::Error("ERROR:  null value in column \"descricao\""); });
    QVERIFY(answer.waitDone());
    QCOMPARE(F_Erro->Memo1->toPlainText(), QString("Campo obrigatório não informado: DESCRICAO."));
    // The silent abort never reaches it.
    plat::guarded(&sender, [] { plat::abort(); });
}

// The server ends the library's session while its windows are open: each
// action after it, in every window, shows the error window with the plain
// words (the driver's text kept for the copy), and what the user typed stays.
void tst_U_Erro::lostConnection() {
    // The supplier and its email give the notification composer a real target to send to.
    testdb::exec(m_lib->admin(),
                 "insert into dorva_ven.entidade (id_entidade, codigo_entidade, nome)"
                 " values (9201, 9201, 'Fornecedor Um')");
    testdb::exec(m_lib->admin(),
                 "insert into dorva_ven.entidade_email (id_entidade_email, id_entidade,"
                 " tipo_mail, email) values (9001, 9201, 'CP', 'compras@um.example')");
    // A session of its own, handed over as the host does: the other tests
    // keep theirs.
    testdb::Connection session(testdb::connect(m_lib->database()));
    cotaplug::DBSync(session.get());
    const auto restoreHost = qScopeGuard([this] { cotaplug::DBSync(host()); });
    // The backend pid lets the admin connection terminate only this session.
    const QString pid = testdb::scalar(session.get(), "select pg_backend_pid()");
    auto dropConnection = [&] {
        testdb::exec(m_lib->admin(), "select pg_terminate_backend($1::int)", {pid});
    };

    // Opened while the server answers.
    auto shownList = plat::makeForm<TF_CotacaoCompra>(nullptr);
    shownList->show();
    ObjectList<TEntidade> targets;
    targets.adicionar("9201", std::make_shared<TEntidade>(9201));
    auto composer = plat::makeForm<TF_Notify>(nullptr);
    composer->gerenciarNotificacoes(2, "DORVA_MAT.PROCESSO_COMPRA", targets, 1, true);
    composer->show();

    QStringList mostrados, tecnicos;
    // If some other modal appears, its object name is recorded instead of the memo text, so the
    // final comparison exposes it. The technical text is kept for the copy checks.
    const ModalAnswerer::Action readError = [&](QWidget *modal) {
        mostrados << (modal == F_Erro ? F_Erro->Memo1->toPlainText() : modal->objectName());
        tecnicos << F_Erro->technicalMessage();
        F_Erro->SpeedButton1->click();
    };

    // The record editor of a new process: the connection goes while the
    // user types; saving fails twice and keeps the record as typed.
    QString state, description;
    bool open = false, closedAtFirst = false;
    // Runs while the new-record editor opened by B_Novo is modal. The field is edited first and
    // the connection is dropped afterwards, so the typed value predates the loss.
    ModalAnswerer editor([&](QWidget *) {
        plat::Query &record = *F_CotacaoCompraDetalhe->MainTable;
        record.fieldByName("DESCRICAO").setAsString("PROCESSO DIGITADO");
        dropConnection();
        ModalAnswerer errors(readError);
        // One answer for each of the two failing saves.
        errors.then(readError);
        F_CotacaoCompraDetalhe->B_Grava->click();
        // Each click an action of its own, the event loop running between
        // them as between the user's clicks.
        QCoreApplication::processEvents();
        F_CotacaoCompraDetalhe->B_Grava->click();
        errors.waitDone();
        open = F_CotacaoCompraDetalhe->isVisible();
        state = record.state() == plat::Query::State::Insert ? "insert" : "other";
        description = record.fieldByName("DESCRICAO").asString();
        // Leaving it unsaved is the user's choice. The window's closing
        // reads the database: the loss is told and the window closes.
        ModalAnswerer leave("&Não");
        leave.then(readError);
        QCoreApplication::processEvents();
        F_CotacaoCompraDetalhe->B_Sair->click();
        closedAtFirst = !F_CotacaoCompraDetalhe->isVisible();
        leave.waitDone();
    });
    shownList->B_Novo->click();
    QVERIFY(editor.waitDone());
    QVERIFY(open);
    QVERIFY(closedAtFirst);
    QVERIFY(!F_CotacaoCompraDetalhe->isVisible());
    QCOMPARE(state, QString("insert"));
    QCOMPARE(description, QString("PROCESSO DIGITADO"));

    // The list: a title sort, then a refresh.
    QCoreApplication::processEvents();
    // Sorting by title reports the error through the helper's return value, not through readError,
    // so it is not counted in mostrados.
    QCOMPARE(clickTitle(shownList->DTVMaintable, "DESCRICAO"),
             "F_Erro: " + plat::connectionLostText(1));
    QCoreApplication::processEvents();
    {
        ModalAnswerer error(readError);
        shownList->B_Localiza->click();
        QVERIFY(error.waitDone());
    }

    // The composer: the typed subject and message stay, nothing is queued.
    QCoreApplication::processEvents();
    QTest::keyClicks(composer->edtAssunto, "Resposta urgente");
    QTest::keyClicks(composer->meMensagens, "Favor responder hoje");
    {
        // "Yes" confirms the send; the send then fails with the connection error.
        ModalAnswerer sending("Yes");
        sending.then(readError);
        composer->btnEnviar->click();
        QVERIFY(sending.waitDone());
    }
    QVERIFY(composer->isVisible());
    QCOMPARE(composer->edtAssunto->text(), QString("Resposta urgente"));
    QCOMPARE(composer->meMensagens->toPlainText(), QString("Favor responder hoje"));
    QCOMPARE(testdb::scalar(m_lib->admin(), "select count(*) from dorva.notificacao"),
             QString("0"));

    // Every time the same plain words; the driver's own text for the copy.
    QCOMPARE(mostrados, QStringList(5, plat::connectionLostText(1)));
    for (const QString &tecnico : std::as_const(tecnicos))
        QVERIFY2(!tecnico.isEmpty() && tecnico != plat::connectionLostText(1), qPrintable(tecnico));
    // The first technical text must carry the driver's own wording about the terminated or closed
    // connection.
    QVERIFY2(tecnicos.first().contains("terminat") || tecnicos.first().contains("closed"),
             qPrintable(tecnicos.first()));
    F_Erro->Copiarinformaestcnicas1->click();
    // The copy reflects the last error shown, the failed send.
    QVERIFY(plat::Clipboard::text().contains(tecnicos.last()));
}

QTEST_MAIN(tst_U_Erro)
#include "tst_U_Erro.moc"
