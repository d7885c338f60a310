// The notification queue's builder and writer without any window: which
// attachments and texts a notification queues, and how its rows land (or,
// on a failure, none of them) in a transaction of their own or the
// caller's.
#include "DataTestDb.h"
#include "NotificationQueue.h"
#include "NotifyFiles.h"

#include "data/DatabaseError.h"

#include <QTemporaryDir>
#include <QtTest>

using NotificationQueue::Failure;
using NotificationQueue::Row;

namespace {

// Builds an attachment whose file name is the last part of the path. The entity id defaults to 0.
// The build test expects attachments with id 0, or with the notification entity's id, to be kept,
// and attachments of any other entity to be dropped.
std::shared_ptr<TAnexo> anexo(const QString &caminho, double entity = 0) {
    auto a = std::make_shared<TAnexo>();
    a->caminhoArquivo = caminho;
    a->nomeArquivo = QFileInfo(caminho).fileName();
    a->idEntidade = entity;
    return a;
}

// Builds a ready queue row: process 2, two recipients joined by a semicolon, and a subject of
// "Assunto " plus the key. writesRowsAndContents expects these same values back from the table,
// e.g. id_processo_notificacao 2 and the subject "Assunto 1".
Row line(const QString &chave, QList<std::shared_ptr<TAnexo>> anexos = {}) {
    Row row;
    row.idProcesso = 2;
    row.remetente = QStringLiteral("compras@dorva.example");
    row.destinatario = QStringLiteral("a@um.example;b@um.example");
    row.assunto = QStringLiteral("Assunto ") + chave;
    row.mensagem = QStringLiteral("Mensagem");
    row.tabela = QStringLiteral("DORVA_MAT.PROCESSO_COMPRA");
    row.chave = chave;
    row.codigoEmpresa = 1;
    row.anexos = std::move(anexos);
    return row;
}

} // namespace

// One test database serves the whole run. Each test starts from empty notification tables (see
// init), and the attachment files it needs are written into m_folder.
class tst_NotificationQueue : public QObject {
    Q_OBJECT
    std::unique_ptr<DataTestDb> m_db;
    // Holds the attachment files written with writeFile. The directory and its files go when the
    // test object is destroyed.
    QTemporaryDir m_folder;

    // Counts through the admin connection, a session separate from database. Rows that database
    // has not yet committed do not show here: the savepoint test relies on this to read 0 before
    // its commit.
    QString countOf(const QString &tabela) {
        return m_db->adminScalar(QStringLiteral("select count(*) from ") + tabela);
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { m_db.reset(); }

    void build_data();
    void build();
    void writesRowsAndContents();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void savepointInTheCallersTransaction();
    void headersRefused_data();
    void headersRefused();
};

// Installs triggers that make chosen rows fail. A notification keyed 'recusar' raises 'linha
// recusada'. So does an attachment named recusado.txt. A notification keyed 'conflito' raises
// SQLSTATE 40001, a serialization failure, which the tests expect to come back as retryable.
void tst_NotificationQueue::initTestCase() {
    m_db = std::make_unique<DataTestDb>(
        QStringLiteral("queue"),
        QStringList{
            QStringLiteral("create function public.recusa_teste() returns trigger language plpgsql "
                           "as $$ begin raise exception 'linha recusada'; end $$"),
            QStringLiteral("create trigger recusa_anexo before insert on "
                           "dorva.notificacao_anexo for each row when (new.nome_arquivo "
                           "= 'recusado.txt') execute function public.recusa_teste()"),
            QStringLiteral("create trigger recusa_notificacao before insert on "
                           "dorva.notificacao for each row when (new.chave = 'recusar') "
                           "execute function public.recusa_teste()"),
            QStringLiteral("create function public.conflito_teste() returns trigger language "
                           "plpgsql as $$ begin raise exception 'conflito' using errcode = "
                           "'40001'; end $$"),
            QStringLiteral("create trigger conflito_notificacao before insert on "
                           "dorva.notificacao for each row when (new.chave = 'conflito') "
                           "execute function public.conflito_teste()")});
}

void tst_NotificationQueue::init() {
    // A test that stopped inside a transaction would leave the session in it, so the transaction
    // is rolled back before the tables are emptied. Attachment rows go first, as they point at
    // their notification through id_notificacao.
    m_db->database->rollback();
    testdb::exec(m_db->admin.get(), QStringLiteral("delete from dorva.notificacao_anexo"));
    testdb::exec(m_db->admin.get(), QStringLiteral("delete from dorva.notificacao"));
}

void tst_NotificationQueue::build_data() {
    // Each entry is split at its first '=', and the value runs to the end. For example, "<A>=<B>!"
    // gives the name "<A>" and the value "<B>!".
    QTest::addColumn<QStringList>("tags"); // name=value, in order
    QTest::addColumn<QString>("assunto");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("subjectQueued");
    QTest::addColumn<QString>("messageQueued");
    // The tag is given an empty value, yet the message is expected to receive the names of the
    // kept attachments, joined by "; ". The upper-case tag in the message still matches the
    // lower-case name.
    QTest::newRow("attachment list, tag in any case") << QStringList{"<lista_anexo>="} << "Anexos"
                                                      << "Segue <LISTA_ANEXO>."
                                                      << "Anexos"
                                                      << "Segue todos.pdf; meu.txt.";
    // Trace of the subject "<a> e <b>": <A> becomes "<B>!", giving "<B>! e <b>". Then <B> replaces
    // both, in either case, giving "dois! e dois".
    QTest::newRow("tags in the order added, on what earlier ones brought")
        << QStringList{"<A>=<B>!", "<B>=dois"} << "<a> e <b>"
        << "sem tags"
        << "dois! e dois"
        << "sem tags";
    // Both tags are named <N>, and only the first one's value, "um", is used, in the subject and
    // in the message alike.
    QTest::newRow("the first of two tags of one name") << QStringList{"<N>=um", "<N>=dois"} << "<N>"
                                                       << "<n>"
                                                       << "um"
                                                       << "um";
}

void tst_NotificationQueue::build() {
    QFETCH(QStringList, tags);
    QFETCH(QString, assunto);
    QFETCH(QString, mensagem);
    QFETCH(QString, subjectQueued);
    QFETCH(QString, messageQueued);
    TNotificacoes n;
    // The double key is expected as plain integer text, with no ".0" and no exponent.
    n.chave = 2026000015.0;
    n.assunto = assunto;
    n.mensagem = mensagem;
    n.destinatario = "a@um.example";
    // Entity 9201 is the notification's own. The attachment given 9202 below belongs to another
    // entity and must not be queued.
    n.Entidade = std::make_shared<TEntidade>(9201);
    for (const QString &tag : tags)
        n.Entidade->adicionarTag(tag.section('=', 0, 0), tag.section('=', 1));
    n.ListaAnexos.adicionar("todos.pdf", anexo("/x/todos.pdf"));
    n.ListaAnexos.adicionar("alheio.txt", anexo("/x/alheio.txt", 9202));
    n.ListaAnexos.adicionar("meu.txt", anexo("/x/meu.txt", 9201));

    const Row row = NotificationQueue::build(n);
    QCOMPARE(row.assunto, subjectQueued);
    QCOMPARE(row.mensagem, messageQueued);
    QCOMPARE(row.chave, QString("2026000015"));
    QCOMPARE(row.destinatario, QString("a@um.example"));
    QStringList nomes;
    for (const auto &a : row.anexos)
        nomes << a->nomeArquivo.toString();
    // The kept attachments keep the order they were added in, with the other entity's file removed
    // from between them.
    QCOMPARE(nomes, (QStringList{"todos.pdf", "meu.txt"}));
}

void tst_NotificationQueue::writesRowsAndContents() {
    // The file's bytes are stored in the attachment row. The query turns them back into text
    // through convert_from. The left join with grouping gives notification 2 a count of 0 and a
    // null aggregate, so QString() is expected there.
    const QString pdf = writeFile(m_folder.filePath("ORDEM.PDF"), "%PDF-1.4");
    NotificationQueue::write(*m_db->database, {line("1", {anexo(pdf)}), line("2")}, "COMPRADOR");
    QCOMPARE(testdb::rows(m_db->admin.get(),
                          "select n.chave, n.destinatario, n.assunto, n.usuario_criacao, n.tipo,"
                          " n.enviado, n.id_processo_notificacao, count(a.*),"
                          " string_agg(convert_from(a.anexo, 'UTF8'), ',')"
                          " from dorva.notificacao n left join dorva.notificacao_anexo a"
                          " using (id_notificacao) group by 1, 2, 3, 4, 5, 6, 7 order by 1"),
             (QList<QStringList>{{"1", "a@um.example;b@um.example", "Assunto 1", "COMPRADOR", "E",
                                  "0", "2", "1", "%PDF-1.4"},
                                 {"2", "a@um.example;b@um.example", "Assunto 2", "COMPRADOR", "E",
                                  "0", "2", "0", QString()}}));
    // When the caller has no transaction open, write commits its own and leaves none open behind
    // it.
    QVERIFY(!m_db->database->inTransaction());
}

void tst_NotificationQueue::failureLeavesNothing_data() {
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("arquivo");
    // erase removes the file just after it is written, so the row names a path that cannot be
    // read.
    QTest::addColumn<bool>("erase");
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("retryable");
    QTest::newRow("notification row refused")
        << "recusar"
        << "bom.txt" << false << int(Failure::Stage::Notification) << "linha recusada" << false;
    QTest::newRow("notification row in a conflict")
        << "conflito"
        << "bom.txt" << false << int(Failure::Stage::Notification) << "conflito" << true;
    // A file that cannot be read fails at the notification stage and is expected to be retryable.
    // Unlike a refused row, the file may come back.
    QTest::newRow("file gone") << "2"
                               << "sumiu.txt" << true << int(Failure::Stage::Notification)
                               << QString::fromUtf8("Não foi possível ler o arquivo") << true;
    // The trigger fires on the attachment insert, after its notification row is in, so the failure
    // is reported at the Attachment stage.
    QTest::newRow("attachment row refused")
        << "2"
        << "recusado.txt" << false << int(Failure::Stage::Attachment) << "linha recusada" << false;
}

// The second notification fails: the first one's rows go as well. The
// cause is told in the user's words, without the server's internals, and
// says whether trying again may succeed.
void tst_NotificationQueue::failureLeavesNothing() {
    QFETCH(QString, chave);
    QFETCH(QString, arquivo);
    QFETCH(bool, erase);
    QFETCH(int, stage);
    QFETCH(QString, cause);
    QFETCH(bool, retryable);
    const QString caminho = writeFile(m_folder.filePath(arquivo), "x");
    if (erase)
        QFile::remove(caminho);
    // The first notification is valid and carries an attachment. The zero counts for both tables
    // at the end therefore show that its rows were undone too.
    const QString bom = writeFile(m_folder.filePath("primeiro.txt"), "x");
    try {
        NotificationQueue::write(
            *m_db->database, {line("1", {anexo(bom)}), line(chave, {anexo(caminho)})}, "COMPRADOR");
        QFAIL("the failure did not reach the caller");
    } catch (const Failure &e) {
        QCOMPARE(int(e.stage()), stage);
        QVERIFY2(e.cause().contains(cause), qPrintable(e.cause()));
        // The cause must hold no "ERROR" prefix and no "CONTEXT" lines of the kind the PostgreSQL
        // server adds.
        QVERIFY2(!e.cause().contains("CONTEXT") && !e.cause().startsWith("ERROR"),
                 qPrintable(e.cause()));
        QCOMPARE(e.retryable(), retryable);
    }
    QCOMPARE(countOf("dorva.notificacao"), QString("0"));
    QCOMPARE(countOf("dorva.notificacao_anexo"), QString("0"));
    // Even on failure, write leaves no transaction open on the session.
    QVERIFY(!m_db->database->inTransaction());
}

// Inside the caller's transaction the writer is a savepoint: its failure
// undoes its own rows only, and the caller's commit carries its success.
void tst_NotificationQueue::savepointInTheCallersTransaction() {
    plat::Database &db = *m_db->database;
    db.startTransaction();
    // Work done by the caller before the write. The last check shows that the refused write's undo
    // did not take this row with it.
    db.execute("insert into dorva.clausula_in (chave, numero) values (5, 1)");
    // The 'recusar' trigger refuses this row. Only the savepoint is rolled back, and the caller's
    // transaction stays open, as the next check shows.
    QVERIFY_THROWS_EXCEPTION(Failure, NotificationQueue::write(db, {line("recusar")}, "X"));
    QVERIFY(db.inTransaction());
    NotificationQueue::write(db, {line("3")}, "COMPRADOR");
    QVERIFY(db.inTransaction());
    // Row "3" is written but not yet committed, so the admin session still counts none.
    QCOMPARE(countOf("dorva.notificacao"), QString("0"));
    db.commit();
    // After the caller commits, only "3" is present. The refused row left nothing behind.
    QCOMPARE(m_db->adminScalar("select string_agg(chave, ',') from dorva.notificacao"),
             QString("3"));
    // The IN-list's rows are the session's own.
    QCOMPARE(db.selectValue("select count(*) from dorva.clausula_in where chave = 5").toInt(), 1);
}

// Recipient, subject and attachment names become mail headers for the
// outside sender: a line break or another control character there would
// let a text add headers (another recipient, say), so such a send queues
// nothing, and trying it again cannot succeed.
void tst_NotificationQueue::headersRefused_data() {
    QTest::addColumn<QString>("destinatario");
    QTest::addColumn<QString>("assunto");
    // Empty in most rows, so <X> is given an empty value.
    QTest::addColumn<QString>("tag"); // the value of <X>, replaced in the subject
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("attachmentName"); // an attachment of that name, when given
    // These are prefixes of the expected cause texts, matched with startsWith.
    const QString destinatario = QString::fromUtf8("O destinatário contém");
    const QString assunto = QString::fromUtf8("O assunto contém");
    const QString attachmentCause = QString::fromUtf8("O nome do anexo");
    QTest::newRow("recipient with CR LF") << "a@um.example\r\nBcc: x@y.example"
                                          << "Pedido"
                                          << "" << destinatario << "";
    QTest::newRow("recipient with LF") << "a@um.example\nb@um.example"
                                       << "Pedido"
                                       << "" << destinatario << "";
    // A tab is refused as well, not only line breaks: any control character counts.
    QTest::newRow("recipient with a tab") << "a@um.example\t"
                                          << "Pedido"
                                          << "" << destinatario << "";
    QTest::newRow("subject with CR") << "a@um.example"
                                     << "Pedido\rBcc: x@y.example"
                                     << "" << assunto << "";
    // U+2028 and U+2029 are Unicode line breaks, so they are refused just as CR and LF are.
    QTest::newRow("subject with the line separator")
        << "a@um.example" << QString::fromUtf8("Pedido\u2028Bcc: x@y.example") << "" << assunto
        << "";
    QTest::newRow("subject with the paragraph separator")
        << "a@um.example" << QString::fromUtf8("Pedido\u2029") << "" << assunto << "";
    // The subject holds no break until the tag is replaced. The check must therefore run on the
    // built subject, after the replacement.
    QTest::newRow("subject given a line break by a tag")
        << "a@um.example"
        << "Pedido <X>"
        << "1\r\nBcc: x@y.example" << assunto << "";
    // Even with a bad attachment name, the failure is expected at the Notification stage, with the
    // attachment name's own cause.
    QTest::newRow("attachment name with CR LF")
        << "a@um.example"
        << "Pedido"
        << "" << attachmentCause << "planta\r\nBcc: x@y.example.txt";
    QTest::newRow("attachment name with the line separator")
        << "a@um.example"
        << "Pedido"
        << "" << attachmentCause << QString::fromUtf8("planta\u2028.txt");
}

void tst_NotificationQueue::headersRefused() {
    QFETCH(QString, destinatario);
    QFETCH(QString, assunto);
    QFETCH(QString, tag);
    QFETCH(QString, cause);
    QFETCH(QString, attachmentName);
    TNotificacoes n;
    n.chave = 7;
    n.destinatario = destinatario;
    n.assunto = assunto;
    // Line breaks in the message are allowed, since the body is no header. A failure can then only
    // come from the recipient, the subject or an attachment name.
    n.mensagem = "Linhas\r\nna mensagem passam.";
    n.Entidade->adicionarTag("<X>", tag);
    if (!attachmentName.isEmpty()) {
        // The file is written as planta.txt, so reading it succeeds. Only the name is then
        // replaced, so the refusal comes from the name alone.
        auto a = anexo(writeFile(m_folder.filePath("planta.txt"), "x"));
        a->nomeArquivo = attachmentName;
        n.ListaAnexos.adicionar(attachmentName, a);
    }
    try {
        // A valid row goes first. A zero count afterwards shows that one bad row keeps the whole
        // batch out.
        NotificationQueue::write(*m_db->database, {line("1"), NotificationQueue::build(n)},
                                 "COMPRADOR");
        QFAIL("a header with a control character was queued");
    } catch (const Failure &e) {
        QCOMPARE(e.stage(), Failure::Stage::Notification);
        QVERIFY2(e.cause().startsWith(cause), qPrintable(e.cause()));
        QVERIFY(!e.retryable());
    }
    QCOMPARE(countOf("dorva.notificacao"), QString("0"));
}

QTEST_GUILESS_MAIN(tst_NotificationQueue)
#include "tst_NotificationQueue.moc"
