// The notification composer on a loaded library: recipients and senders
// from the database, attachments, the pickers, and sends that queue (or
// refuse to queue) rows for the outside mail sender.
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "NotifyFiles.h"
#include "TestDb.h"
#include "U_Notify.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DataSource.h"
#include "grids/GridTableView.h"
#include "windows/Button.h"
#include "windows/ToolButton.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

using Entities = ObjectList<TEntidade>;

// The caller's recipients: key texts as given, the tag <NOME> on each.
Entities entities(const QList<QPair<QString, int>> &itens) {
    Entities shownList;
    for (const auto &[texto, id] : itens) {
        auto entity = std::make_shared<TEntidade>(id);
        // The empty <LISTA_ANEXO> tag is what a send fills with that recipient's attachment names.
        // In sendingQueuesAndSavesAddresses, "anexos: <lista_anexo>" becomes "anexos: a.txt" for
        // 9201 and "a.txt; b.txt" for 9202, so tags match whatever their letter case.
        entity->adicionarTag("<LISTA_ANEXO>", "");
        entity->adicionarTag("<NOME>", QString::number(id));
        shownList.adicionar(texto, entity);
    }
    return shownList;
}

TAnexo anexo(const QString &caminho) {
    // The size text comes from the composer's own static formatter, so it equals what the dialog
    // lists, e.g. "3 bytes" for the three-byte convite.pdf. The entity id is left at its default;
    // adicionarAnexo is given the entity separately.
    TAnexo a;
    a.caminhoArquivo = caminho;
    a.nomeArquivo = QFileInfo(caminho).fileName();
    a.tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(caminho);
    return a;
}

// Each recipient row as "code|address", addresses sorted (the database
// returns an entity's addresses in no set order).
QStringList recipientRows(TF_Notify &f) {
    QStringList lines;
    // The walk moves the query's own cursor from first to eof. Rows keep the query's order, which
    // the expected lists give in the caller's order with the unknown key left out.
    plat::Query &q = *f.qryDestinatario;
    for (q.first(); !q.eof(); q.next()) {
        QStringList addresses = q.fieldByName("EMAIL").asString().split(';');
        addresses.sort();
        lines << q.fieldByName("CODIGO_CLIENTE").asString() + "|" + addresses.join(';');
    }
    return lines;
}

void defineEmail(TF_Notify &f, int line, const QString &email) {
    // The line number is 1-based here, as in typeEmail, which turns it into model row line - 1.
    // The value is edited and posted straight into the dataset, with no grid editor involved.
    f.qryDestinatario->setRecNo(line);
    f.qryDestinatario->edit();
    f.qryDestinatario->fieldByName("EMAIL").setAsString(email);
    f.qryDestinatario->post();
}

// Types the address into the grid's cell, as a user does; the editor
// stays open until the send takes the focus away.
void typeEmail(TF_Notify &f, int line, const QString &email) {
    plat::GridTableView *view = f.grdDestinatarioDBTableView;
    const QModelIndex setCell =
        view->model()->index(line - 1, view->indexOf(f.grdDestinatarioEMAIL));
    view->setFocus();
    view->setCurrentIndex(setCell);
    view->edit(setCell);
    // After edit() the focus widget is expected to be the cell's line editor. selectAll makes the
    // typed keys replace the loaded address rather than add to it.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, email);
}

// No statement since the trace was cleared carries one of the values in
// its text: they all travel bound.
void nothingInTheText(const QStringList &values) {
    const QList<plat::TraceEntry> entries = plat::Trace::entries();
    // An empty trace would let every check below pass with nothing tested, so at least one
    // statement must have been recorded. init() clears the trace before each test.
    QVERIFY(!entries.isEmpty());
    for (const plat::TraceEntry &e : entries)
        for (const QString &valor : values)
            QVERIFY2(!e.statement.contains(valor, Qt::CaseInsensitive), qPrintable(e.toString()));
}

QList<int> selection(TF_Notify &f) {
    QList<int> marks;
    // Column 0 holds the tick of each row as 1 or 0, read row by row through valueAt.
    for (int line = 0; line < f.qryDestinatario->recordCount(); ++line)
        marks << f.qryDestinatario->valueAt(line, 0).toInt();
    return marks;
}

} // namespace

class tst_U_Notify : public LibrarySuite {
    Q_OBJECT
    QTemporaryDir folder;

    QString countOf(const QString &tabela) {
        // The argument is pasted after "from", so callers also pass a where clause through it, as
        // in countOf("dorva_ven.entidade_email where id_entidade = 9202"). The count runs on the
        // admin connection and so sees only committed rows.
        return testdb::scalar(admin(), "select count(*) from " + tabela);
    }
    plat::FormPtr<TF_Notify> composer(double processo, const Entities &shownList) {
        auto f = plat::makeForm<TF_Notify>(nullptr);
        // Every queued row this composer writes carries this table name and company 1, as
        // sendingQueuesAndSavesAddresses checks in the tabela and codigo_empresa columns.
        f->gerenciarNotificacoes(processo, "DORVA_MAT.PROCESSO_COMPRA", shownList, 1, true);
        return f;
    }

private slots:
    void initTestCase();
    void init();

    void recipients_data();
    void recipients();
    void recipientSelection();
    void senders_data();
    void senders();
    void repeatedAttachmentsRefused();
    void sendingQueuesAndSavesAddresses();
    void sendingRefused_data();
    void sendingRefused();
    void failureLeavesNothingQueued_data();
    void failureLeavesNothingQueued();
    void notifyWithoutWindow();
    void notifyInTheCallersTransaction();
    void notifyRefusesLineBreak();
    void choosesSubject_data();
    void choosesSubject();
    void choosesEmail_data();
    void choosesEmail();
};

void tst_U_Notify::initTestCase() {
    // Tracing is switched on before the suite's own setup, so every statement the composer sends
    // is recorded for nothingInTheText.
    plat::Trace::setEnabled(true);
    LibrarySuite::initTestCase();
    // Three test suppliers: 9201 has one FI and one CP address, 9202 has two CP addresses and 9203
    // has none. The recipients rows expect process 2 to pick CP addresses and process 1 to pick FI
    // addresses.
    testdb::exec(admin(),
                 "insert into dorva_ven.entidade (id_entidade, codigo_entidade, nome) values "
                 "(9201, 9201, 'Fornecedor Um'), (9202, 9202, 'Fornecedor Dois'), "
                 "(9203, 9203, 'Fornecedor Tres')");
    // Ids 9001 to 9004 are the fixed addresses init() keeps. Any other address of these entities
    // was stored by a send and is deleted before the next test.
    testdb::exec(admin(),
                 "insert into dorva_ven.entidade_email (id_entidade_email, id_entidade, "
                 "tipo_mail, email) values (9001, 9201, 'FI', 'fin@um.example'), "
                 "(9002, 9201, 'CP', 'compras@um.example'), "
                 "(9003, 9202, 'CP', 'a@dois.example'), (9004, 9202, 'CP', 'b@dois.example')");
    // A process without a default sender, and one with a ready-made text.
    testdb::exec(admin(), "insert into dorva.processo_notificacao values "
                          "(7, 'Teste', 'teste@dorva.example'), (8, 'Sem remetente', null)");
    // Auto text 901 belongs to process 7, the process choosesSubject opens.
    testdb::exec(admin(),
                 "insert into dorva.auto_texto values (901, 7, 'Assunto <N>', 'Texto pronto')");
    // The server refuses these rows, as a failing insert would.
    testdb::exec(admin(),
                 "create function public.recusa_teste() returns trigger language plpgsql as "
                 "$$ begin raise exception 'linha recusada'; end $$");
    // This trigger fires only for an attachment named recusado.txt, so any other file name inserts
    // normally.
    testdb::exec(admin(), "create trigger recusa_anexo before insert on dorva.notificacao_anexo "
                          "for each row when (new.nome_arquivo = 'recusado.txt') "
                          "execute function public.recusa_teste()");
    // This trigger fires only for key 9202 with the message "recusar". In
    // failureLeavesNothingQueued, 9201's row is inserted first and then 9202's row fails, which
    // tests the rollback of rows already written.
    testdb::exec(admin(), "create trigger recusa_notificacao before insert on dorva.notificacao "
                          "for each row when (new.chave = '9202' and new.mensagem = 'recusar') "
                          "execute function public.recusa_teste()");
}

void tst_U_Notify::init() {
    // The trace is cleared first, so nothingInTheText sees only this test's statements and none
    // from the setup.
    plat::Trace::clear();
    testdb::exec(admin(), "delete from dorva.notificacao_anexo");
    testdb::exec(admin(), "delete from dorva.notificacao");
    testdb::exec(admin(), "delete from dorva_ven.entidade_email where id_entidade between 9201 "
                          "and 9203 and id_entidade_email not between 9001 and 9004");
}

void tst_U_Notify::recipients_data() {
    QTest::addColumn<double>("processo");
    QTest::addColumn<QStringList>("lines");
    // 9299 is no entity: it gives no row.
    QTest::newRow("purchasing") << 2.0
                                << QStringList{"9201|compras@um.example",
                                               "9202|a@dois.example;b@dois.example", "9203|"};
    // Only 9201 has an FI address; 9202's addresses are all CP, so its row is empty.
    QTest::newRow("financial") << 1.0 << QStringList{"9201|fin@um.example", "9202|", "9203|"};
    // Process 7 matches none of the stored address types, so each row exists but its address is
    // empty.
    QTest::newRow("other process") << 7.0 << QStringList{"9201|", "9202|", "9203|"};
}

void tst_U_Notify::recipients() {
    QFETCH(double, processo);
    QFETCH(QStringList, lines);
    auto f = composer(processo,
                      entities({{"9201", 9201}, {"9299", 9299}, {"9202", 9202}, {"9203", 9203}}));
    QCOMPARE(recipientRows(*f), lines);
    // Rows load ticked, so a recipient counts as selected with no click at all.
    QVERIFY(f->ExisteDestinatarioSelecionado());
}

void tst_U_Notify::recipientSelection() {
    auto f = composer(2, entities({{"9201", 9201}, {"9202", 9202}, {"9203", 9203}}));
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    plat::GridTableView *view = f->grdDestinatarioDBTableView;
    // This is the tick cell of the second row. All rows load ticked, so the click turns {1,1,1}
    // into {1,0,1}.
    const QRect box = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(selection(*f), (QList<int>{1, 0, 1}));
    // A tick counts at once.
    QTRY_COMPARE(f->qryDestinatario->state(), plat::Query::State::Browse);
    // Inverting flips each mark, so {1,0,1} becomes {0,1,0}.
    f->b_InverterSelecao->click();
    QCOMPARE(selection(*f), (QList<int>{0, 1, 0}));
    f->b_SelecionarTodos->click();
    QCOMPARE(selection(*f), (QList<int>{1, 1, 1}));
    f->b_DesmarcarTodos->click();
    QCOMPARE(selection(*f), (QList<int>{0, 0, 0}));
    QVERIFY(!f->ExisteDestinatarioSelecionado());
}

void tst_U_Notify::senders_data() {
    QTest::addColumn<double>("processo");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("options");
    // The buyer's own addresses (entity 900 of the demo employee) follow.
    QTest::newRow("purchasing") << 2.0 << "compras@dorva.example" << 3;
    // An unknown process has no default sender, so only the option count is checked.
    QTest::newRow("unknown process") << 99.0 << "" << 2;
}

void tst_U_Notify::senders() {
    QFETCH(double, processo);
    QFETCH(QString, chosen);
    QFETCH(int, options);
    auto f = composer(processo, entities({{"9201", 9201}}));
    QCOMPARE(f->qryRemetente->recordCount(), options);
    // The chosen sender is compared only when one is expected, since the unknown process has none.
    if (!chosen.isEmpty())
        QCOMPARE(f->cmbRemetente->keyValue().toString(), chosen);
}

void tst_U_Notify::repeatedAttachmentsRefused() {
    QDir(folder.path()).mkpath("outra");
    const QString first = writeFile(folder.filePath("proposta.txt"), "um");
    // The same file name in upper case, in another folder: the duplicate check below treats names
    // that differ only in case as the same.
    const QString sameName = writeFile(folder.filePath("outra/PROPOSTA.TXT"), "dois");
    auto f = composer(2, entities({{"9201", 9201}}));
    // An attachment the caller added is listed when the dialog shows.
    QVERIFY(f->adicionarAnexo(anexo(writeFile(folder.filePath("convite.pdf"), "pdf")), 0));
    f->show();
    QCOMPARE(f->lvAnexos->topLevelItemCount(), 1);
    // Column 1 shows the formatted size: "pdf" is three bytes.
    QCOMPARE(f->lvAnexos->topLevelItem(0)->text(1), QString("3 bytes"));

    // Returns a handler for ModalAnswerer. It types the path into Qt's own file dialog name box,
    // found by its object name, and accepts. If the dialog is still open afterwards, it is
    // rejected and the test fails instead of hanging.
    const auto chooseFrom = [](const QString &caminho) {
        return [caminho](QWidget *modal) {
            // Typed into the name box, as a user would.
            auto *dialogo = qobject_cast<QDialog *>(modal);
            auto *nome = modal->findChild<QLineEdit *>("fileNameEdit");
            if (dialogo && nome) {
                nome->setText(caminho);
                dialogo->accept();
            }
            if (modal->isVisible()) {
                dialogo->reject();
                QFAIL("the file dialog did not take the file");
            }
        };
    };
    {
        // Each answerer lives in its own block, so it stops answering before the next click opens
        // a new modal.
        ModalAnswerer answer(chooseFrom(first));
        f->btnAnexarArquivo->click();
        QVERIFY(answer.waitDone());
    }
    QCOMPARE(f->lvAnexos->topLevelItemCount(), 2);
    QCOMPARE(f->lvAnexos->topLevelItem(1)->text(0), QString("proposta.txt"));
    {
        ModalAnswerer answer(chooseFrom(sameName));
        // The second modal, the duplicate warning, is answered with OK.
        answer.then("OK");
        f->btnAnexarArquivo->click();
        QVERIFY(answer.waitDone());
        // Index 1 is the second modal, counting from zero. The message shows the name as chosen,
        // with a space before it.
        QCOMPARE(answer.text(1), QString::fromUtf8("ATENÇÃO: O Arquivo \" PROPOSTA.TXT\" já foi "
                                                   "anexado. Por favor verifique."));
        QCOMPARE(answer.type(1), QString("Warning"));
    }
    QCOMPARE(f->lvAnexos->topLevelItemCount(), 2);
    QCOMPARE(f->listaAnexos.size(), 2);
    // The refused file was not added, so entry 1 still holds the first proposta.txt path.
    QCOMPARE(f->listaAnexos.at(1).objeto->caminhoArquivo.toString(), first);

    // Removing the selected second item leaves only the attachment the caller added.
    f->lvAnexos->setCurrentItem(f->lvAnexos->topLevelItem(1));
    f->btnRemoverAnexo->click();
    QCOMPARE(f->lvAnexos->topLevelItemCount(), 1);
    QCOMPARE(f->listaAnexos.size(), 1);
    QCOMPARE(f->listaAnexos.at(0).texto, QString("convite.pdf"));
}

void tst_U_Notify::sendingQueuesAndSavesAddresses() {
    const QString a = writeFile(folder.filePath("a.txt"), "conteudo a");
    // The bytes 0x62, 0x00 and 0xff include a NUL and a non-text byte. The hex check "6200ff"
    // below shows the content is stored byte for byte.
    const QString b = writeFile(folder.filePath("b.txt"), QByteArray("b\0\xff", 3));
    // Keys as the caller wrote them: matched by their number.
    auto f = composer(2, entities({{"09201", 9201}, {"9202.0", 9202}}));
    QVERIFY(f->adicionarAnexo(anexo(a), 0));
    // b is given entity 9202, so only 9202's notification carries it, while a, given 0, goes to
    // both.
    QVERIFY(f->adicionarAnexo(anexo(b), 9202));
    f->show();
    f->edtAssunto->setText("Cotação <NOME>");
    // The tags are written in lower case here and still get replaced: "<nome>" becomes the entity
    // id.
    f->meMensagens->setPlainText("Olá <nome>, anexos: <lista_anexo>");
    // The window must be active before typing, so the grid can take the focus and open its editor.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    // The user adds an address and repeats a known one in other letters.
    typeEmail(*f, 1, "compras@um.example;Novo@Um.Example; COMPRAS@UM.EXAMPLE");

    // "Yes" confirms the send; "OK" then closes the success message.
    ModalAnswerer answer("Yes");
    answer.then("OK");
    f->btnEnviar->click();
    QVERIFY(answer.waitDone());
    QCOMPARE(answer.texts(), (QStringList{QString::fromUtf8("Deseja Enviar as Notificações?"),
                                          QString::fromUtf8("Notificações Geradas com Sucesso!")}));
    // A successful send closes the composer.
    QVERIFY(!f->isVisible());

    const auto queues = testdb::rows(
        admin(),
        "select chave, destinatario, assunto, mensagem, remetente, tabela, codigo_empresa, "
        "tipo, enviado, usuario_criacao, id_processo_notificacao, "
        "data_criacao is not null from dorva.notificacao order by id_notificacao");
    QCOMPARE(queues.size(), 2);
    // The address list is queued exactly as typed, spaces and duplicates included. The sender is
    // process 2's default, the type is "E", the sent flag is 0 and the creation date is set.
    QCOMPARE(queues[0],
             (QStringList{"9201", "compras@um.example;Novo@Um.Example; COMPRAS@UM.EXAMPLE",
                          QString::fromUtf8("Cotação 9201"),
                          QString::fromUtf8("Olá 9201, anexos: a.txt"), "compras@dorva.example",
                          "DORVA_MAT.PROCESSO_COMPRA", "1", "E", "0", "COMPRADOR", "2", "t"}));
    QCOMPARE(queues[1][0], QString("9202"));
    QCOMPARE(queues[1][3], QString::fromUtf8("Olá 9202, anexos: a.txt; b.txt"));

    const auto anexos = testdb::rows(
        admin(),
        "select n.chave, a.nome_arquivo, encode(a.anexo, 'hex') from dorva.notificacao_anexo a "
        "join dorva.notificacao n using (id_notificacao) "
        "order by n.id_notificacao, a.id_notificacao_anexo");
    QCOMPARE(anexos, (QList<QStringList>{{"9201", "a.txt", QByteArray("conteudo a").toHex()},
                                         {"9202", "a.txt", QByteArray("conteudo a").toHex()},
                                         {"9202", "b.txt", "6200ff"}}));

    // Addresses stored lower-cased, one a row, known ones not again.
    QCOMPARE(testdb::rows(admin(), "select tipo_mail, email from dorva_ven.entidade_email "
                                   "where id_entidade = 9201 order by email"),
             (QList<QStringList>{{"CP", "compras@um.example"},
                                 {"FI", "fin@um.example"},
                                 {"CP", "novo@um.example"}}));
    // No address was typed for 9202, so it keeps its two fixture rows.
    QCOMPARE(countOf("dorva_ven.entidade_email where id_entidade = 9202"), QString("2"));
    // None of these values appears inside any traced statement text, so they all went to the
    // database as bound parameters.
    nothingInTheText({"9201", "9202", "@", "a.txt", "PROCESSO_COMPRA", "COMPRADOR"});
}

void tst_U_Notify::sendingRefused_data() {
    QTest::addColumn<double>("processo");
    QTest::addColumn<QString>("assunto");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("email"); // of the first row; null keeps it
    QTest::addColumn<bool>("untick");
    QTest::addColumn<QString>("warningText");
    // A known valid address of 9201; rows that put it first test only what comes after it.
    const QString ok = "compras@um.example";
    const QString entity = "9201 - Fornecedor Um!";
    // Every tick is cleared, so the send has no recipient.
    QTest::newRow("nothing selected")
        << 2.0 << "A"
        << "M" << QString() << true
        << QString::fromUtf8("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor "
                             "verifique.");
    // A message made only of spaces and line breaks counts as missing. The warning names the
    // entity as "code - name!".
    QTest::newRow("no message") << 2.0 << "A"
                                << "  \n " << QString() << false
                                << QString::fromUtf8("É Necessário Informar uma Mensagem para a "
                                                     "Entidade: ") +
                                       entity;
    // Process 8 has no default sender, so even a valid address is refused.
    QTest::newRow("no sender") << 8.0 << "A"
                               << "M" << ok << false
                               << QString::fromUtf8("É Necessário Informar o Remetente para a "
                                                    "Entidade: ") +
                                      entity;
    QTest::newRow("no subject") << 2.0 << " "
                                << "M" << QString() << false
                                << QString::fromUtf8("É Necessário Informar o Assunto para a "
                                                     "Entidade: ") +
                                       entity;
    // An address of only a space counts as missing, not as invalid.
    QTest::newRow("no address") << 2.0 << "A"
                                << "M"
                                << " " << false
                                << QString::fromUtf8("É Necessário informar o Email para a "
                                                     "Entidade: ") +
                                       entity;
    const QString invalid = QString::fromUtf8("Email Inválido para a Entidade: ") + entity;
    // The semicolon leaves an empty last address: each part of the list is checked on its own.
    QTest::newRow("trailing semicolon") << 2.0 << "A"
                                        << "M" << ok + ";" << false << invalid;
    QTest::newRow("second address bad") << 2.0 << "A"
                                        << "M" << ok + ";a.@b.example" << false << invalid;
    // A line break in the address is refused as invalid.
    QTest::newRow("header smuggled") << 2.0 << "A"
                                     << "M" << ok + "\nBcc: x@y.example" << false << invalid;
    const QString assunto = QString::fromUtf8("Assunto Inválido para a Entidade: ") + entity;
    // CR LF in the subject gives the subject's own warning, not the address warning.
    QTest::newRow("header smuggled in the subject") << 2.0 << "A\r\nBcc: x@y.example"
                                                    << "M" << QString() << false << assunto;
    // The Unicode line separator U+2028 is refused as well as CR and LF.
    QTest::newRow("subject with a line separator")
        << 2.0 << QString::fromUtf8("A\u2028B") << "M" << QString() << false << assunto;
}

void tst_U_Notify::sendingRefused() {
    QFETCH(double, processo);
    QFETCH(QString, assunto);
    QFETCH(QString, mensagem);
    QFETCH(QString, email);
    QFETCH(bool, untick);
    QFETCH(QString, warningText);
    auto f = composer(processo, entities({{"9201", 9201}}));
    f->show();
    f->edtAssunto->setText(assunto);
    f->meMensagens->setPlainText(mensagem);
    if (!email.isNull())
        defineEmail(*f, 1, email);
    if (untick)
        f->b_DesmarcarTodos->click();

    ModalAnswerer answer("Yes");
    answer.then("OK");
    f->btnEnviar->click();
    QVERIFY(answer.waitDone());
    // Index 1 is the warning that follows the "Yes" to the confirmation.
    QCOMPARE(answer.text(1), warningText);
    QCOMPARE(answer.type(1), QString("Warning"));
    QVERIFY(f->isVisible());
    // A refusal leaves the composer open and builds no notification, queues no row and stores no
    // address: 9201 keeps its two fixtures.
    QVERIFY(f->listaNotificacoes.isEmpty());
    QCOMPARE(countOf("dorva.notificacao"), QString("0"));
    QCOMPARE(countOf("dorva_ven.entidade_email where id_entidade = 9201"), QString("2"));
}

void tst_U_Notify::failureLeavesNothingQueued_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("erase");
    QTest::addColumn<bool>("secondRecipient");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("type");
    // The file is listed and then deleted before the send, so reading it fails.
    QTest::newRow("file gone") << "sumiu.txt" << true << false
                               << QString::fromUtf8("Erro ao gerar Notificação. Erro: ") << "Error";
    QTest::newRow("attachment row refused") << "recusado.txt" << false << false
                                            << QString::fromUtf8("Erro ao gerar Anexo Notificação. "
                                                                 "Erro: ")
                                            << "Error";
    // The first recipient's rows were written already: they go as well.
    QTest::newRow("second notification refused")
        << "bom.txt" << false << true << QString::fromUtf8("Erro ao gerar Notificação. Erro: ")
        << "Error";
    // The sequence's own error, shown by the dialog.
    QTest::newRow("sequence missing") << "bom.txt" << false << true
                                      << QString::fromUtf8("Erro: Sequence DORVA.SQ_NOTIFICACAO "
                                                           "não existe!")
                                      << "Warning";
}

void tst_U_Notify::failureLeavesNothingQueued() {
    QFETCH(QString, arquivo);
    QFETCH(bool, erase);
    QFETCH(bool, secondRecipient);
    QFETCH(QString, error);
    QFETCH(QString, type);
    // Only the missing-sequence row expects a Warning, so the column's type also selects that
    // case.
    const bool withoutSequence = type == "Warning";
    const QString caminho = writeFile(folder.filePath(arquivo), "x");
    // A second recipient is needed where the failure comes after 9201's rows were written.
    auto f = composer(2, secondRecipient ? entities({{"9201", 9201}, {"9202", 9202}})
                                         : entities({{"9201", 9201}}));
    QVERIFY(f->adicionarAnexo(anexo(caminho), 0));
    if (erase)
        QFile::remove(caminho);
    f->show();
    f->edtAssunto->setText("A");
    // "recusar" trips the notification trigger only for 9202.
    f->meMensagens->setPlainText("recusar");
    defineEmail(*f, 1, "compras@um.example;outro@um.example");

    if (withoutSequence)
        testdb::exec(admin(), "alter sequence dorva.sq_notificacao rename to sq_guardada");
    ModalAnswerer answer("Yes");
    answer.then("OK");
    f->btnEnviar->click();
    QVERIFY(answer.waitDone());
    if (withoutSequence)
        testdb::exec(admin(), "alter sequence dorva.sq_guardada rename to sq_notificacao");
    // Exactly two modals: the confirmation and the error.
    QCOMPARE(answer.answered(), 2);
    QVERIFY2(answer.text(1).startsWith(error), qPrintable(answer.text(1)));
    QCOMPARE(answer.type(1), type);
    QVERIFY(f->isVisible());
    // Every queue and attachment row is gone, including 9201's in the second-notification case.
    QCOMPARE(countOf("dorva.notificacao"), QString("0"));
    QCOMPARE(countOf("dorva.notificacao_anexo"), QString("0"));
    // Storing the new address does not depend on the queue.
    QCOMPARE(countOf("dorva_ven.entidade_email where email = 'outro@um.example'"), QString("1"));
}

void tst_U_Notify::notifyWithoutWindow() {
    const QString pdf = writeFile(folder.filePath("ORDEM_COMPRA.PDF"), "%PDF");
    const QString foreign = writeFile(folder.filePath("alheio.txt"), "x");
    auto f = plat::makeForm<TF_Notify>(nullptr);
    auto n = std::make_shared<TNotificacoes>();
    // The key is a double; it is stored as "2026000015" with no decimals.
    n->chave = 2026000015.0;
    n->tabela = "DORVA_MAT.ORDEM_COMPRA";
    n->remetente = "compras@dorva.example";
    // Not an address at all, yet queued as it is.
    n->destinatario = "sem validacao";
    n->assunto = "Ordem <NUMERO_ORDEM_COMPRA>";
    n->mensagem = "Segue <LISTA_ANEXO>.";
    n->codigoEmpresa = 1;
    n->idProcesso = 2;
    n->Entidade = std::make_shared<TEntidade>(9201);
    // The tag is stored in lower case and still replaces "<LISTA_ANEXO>" in the message.
    n->Entidade->adicionarTag("<lista_anexo>", "");
    n->Entidade->adicionarTag("<NUMERO_ORDEM_COMPRA>", "2026/15");
    auto a = std::make_shared<TAnexo>(anexo(pdf));
    n->ListaAnexos.adicionar("ORDEM_COMPRA.PDF", a);
    // Meant for another recipient: not attached.
    auto b = std::make_shared<TAnexo>(anexo(foreign));
    // The attachment's entity id, 9202, differs from the notification's entity, 9201, so the file
    // stays out.
    b->idEntidade = 9202;
    n->ListaAnexos.adicionar("alheio.txt", b);
    ObjectList<TNotificacoes> shownList;
    shownList.adicionar("2026000015", n);

    QVERIFY(f->notificar(shownList));
    QCOMPARE(testdb::rows(admin(), "select chave, destinatario, assunto, mensagem, tabela "
                                   "from dorva.notificacao"),
             (QList<QStringList>{{"2026000015", "sem validacao", "Ordem 2026/15",
                                  "Segue ORDEM_COMPRA.PDF.", "DORVA_MAT.ORDEM_COMPRA"}}));
    QCOMPARE(testdb::rows(admin(), "select nome_arquivo from dorva.notificacao_anexo"),
             (QList<QStringList>{{"ORDEM_COMPRA.PDF"}}));
    // notificar stores no addresses: 9201 keeps its two fixtures.
    QCOMPARE(countOf("dorva_ven.entidade_email where id_entidade = 9201"), QString("2"));
}

void tst_U_Notify::notifyInTheCallersTransaction() {
    const QString bom = writeFile(folder.filePath("bom.txt"), "x");
    auto f = plat::makeForm<TF_Notify>(nullptr);
    const auto shownList = [](const QString &caminho) {
        auto n = std::make_shared<TNotificacoes>();
        n->chave = 1;
        n->idProcesso = 2;
        n->ListaAnexos.adicionar("a", std::make_shared<TAnexo>(anexo(caminho)));
        ObjectList<TNotificacoes> l;
        l.adicionar("1", n);
        return l;
    };
    // The composer's connection is found by this name, so the transaction is opened on the same
    // connection the composer writes through.
    plat::Database *db = plat::Database::find("Data_Base");
    db->startTransaction();
    {
        // A failure undoes only the composer's own rows.
        ModalAnswerer answer("OK");
        // The missing file makes notificar show one error, answered with OK, and return false. The
        // caller's transaction stays open.
        QVERIFY(!f->notificar(shownList(folder.filePath("nao_existe.txt"))));
        QVERIFY(answer.waitDone());
    }
    QVERIFY(db->inTransaction());
    // A successful call does not commit either. Its rows stay invisible to the admin connection
    // until the commit: the count goes from 0 to 1.
    QVERIFY(f->notificar(shownList(bom)));
    QVERIFY(db->inTransaction());
    QCOMPARE(countOf("dorva.notificacao"), QString("0"));
    db->commit();
    QCOMPARE(countOf("dorva.notificacao"), QString("1"));
    QCOMPARE(countOf("dorva.notificacao_anexo"), QString("1"));
}

// The unseen use checks no address, but a recipient or subject that could
// carry extra mail headers is refused: nothing is queued.
void tst_U_Notify::notifyRefusesLineBreak() {
    auto f = plat::makeForm<TF_Notify>(nullptr);
    const auto shownList = [](const QString &destinatario, const QString &assunto) {
        auto n = std::make_shared<TNotificacoes>();
        n->chave = 1;
        n->idProcesso = 2;
        n->remetente = "compras@dorva.example";
        n->destinatario = destinatario;
        n->assunto = assunto;
        n->mensagem = "M";
        ObjectList<TNotificacoes> l;
        l.adicionar("1", n);
        return l;
    };
    {
        ModalAnswerer answer("OK");
        // CR LF inside the recipient is refused before anything is queued.
        QVERIFY(!f->notificar(shownList("a@um.example\r\nBcc: x@y.example", "Ordem")));
        QVERIFY(answer.waitDone());
        // With only one modal shown, type() and text() read that one.
        QCOMPARE(answer.type(), QString("Error"));
        QVERIFY2(answer.text().startsWith(
                     QString::fromUtf8("Erro ao gerar Notificação. Erro: O destinatário contém")),
                 qPrintable(answer.text()));
    }
    {
        ModalAnswerer answer("OK");
        // A bare LF is enough to refuse the subject.
        QVERIFY(!f->notificar(shownList("a@um.example", "Ordem\nBcc: x@y.example")));
        QVERIFY(answer.waitDone());
        QVERIFY2(answer.text().startsWith(
                     QString::fromUtf8("Erro ao gerar Notificação. Erro: O assunto contém")),
                 qPrintable(answer.text()));
    }
    QCOMPARE(countOf("dorva.notificacao"), QString("0"));
}

void tst_U_Notify::choosesSubject_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("assunto");
    QTest::addColumn<QString>("mensagem");
    // OK puts auto text 901's subject in place of the old one and adds its text on a new line
    // after the existing message.
    QTest::newRow("chosen") << "B_OK"
                            << "Assunto <N>"
                            << "Linha 1\nTexto pronto";
    // Cancelling leaves the subject and the message untouched.
    QTest::newRow("cancelled") << "B_Cancela"
                               << "Antigo"
                               << "Linha 1";
}

void tst_U_Notify::choosesSubject() {
    QFETCH(QString, button);
    QFETCH(QString, assunto);
    QFETCH(QString, mensagem);
    auto f = composer(7, entities({{"9201", 9201}}));
    f->show();
    f->edtAssunto->setText("Antigo");
    f->meMensagens->setPlainText("Linha 1");
    ModalAnswerer answer(button);
    f->btnLocalizarAssunto->click();
    QVERIFY(answer.waitDone());
    QCOMPARE(f->edtAssunto->text(), assunto);
    QCOMPARE(f->meMensagens->toPlainText(), mensagem);
    // The auto text's id 901 was passed bound, not written into the statement text.
    nothingInTheText({"901"});
}

void tst_U_Notify::choosesEmail_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("later");
    // Under purchasing the picker offers the entity's other types only.
    QTest::newRow("added") << "B_OK"
                           << "compras@um.example"
                           << "compras@um.example;fin@um.example";
    // A row holding only a space gets the picked address alone, with no separator.
    QTest::newRow("into an empty row") << "B_OK"
                                       << " "
                                       << "fin@um.example";
    QTest::newRow("cancelled") << "B_Cancela"
                               << "compras@um.example"
                               << "compras@um.example";
}

void tst_U_Notify::choosesEmail() {
    QFETCH(QString, button);
    QFETCH(QString, before);
    QFETCH(QString, later);
    auto f = composer(2, entities({{"9201", 9201}}));
    f->show();
    defineEmail(*f, 1, before);
    ModalAnswerer answer(button);
    f->btnEmailDestinatario->click();
    QVERIFY(answer.waitDone());
    // The picker's change is posted, so the query is back in Browse rather than left in edit mode.
    QCOMPARE(f->qryDestinatario->state(), plat::Query::State::Browse);
    QCOMPARE(f->qryDestinatario->fieldByName("EMAIL").asString(), later);
    nothingInTheText({"9201"});
}

QTEST_MAIN(tst_U_Notify)
#include "tst_U_Notify.moc"
