// A requisition's attached files on the workstation: stored byte for byte,
// written out for viewing under a cleaned name into the user's own folder,
// only known document types opened, a file over the e-mail's limit refused.

#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "RequisitionAttachments.h"
#include "TestDb.h"
#include "app/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class tst_RequisitionAttachments : public LibrarySuite {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Each path the file opener is handed during the suite, in call order, so the tests can check
    // what was opened and that a refused file never reaches it.
    QStringList m_opened;

public:
    // The user's temporary folder lives inside this test's own, from before
    // the library loads.
    tst_RequisitionAttachments() { qputenv("TMPDIR", m_tmp.path().toUtf8()); }

private:
    // Runs once before the test slots, with the library loaded.
    void prepareSuite() override {
        // Requisition 2025/9501 must exist before insertsByteByByte stores an attachment against
        // it.
        testdb::exec(
            m_lib->admin(),
            "INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
            " tipo, forma, codigo_empresa, data, codigo_material, quantidade, aprovado)"
            " VALUES (2025, 9501, 1, 1, 1, '2025-06-01', 101, 1, 'S')");
        // Replaces the system opener with a recorder that always reports success, so no viewer is
        // launched and every open is visible in m_opened.
        RequisitionAttachments::setFileOpener([this](const QString &path) {
            m_opened << path;
            return true;
        });
    }
    // An empty function clears the recorder, so the opener no longer captures this object once the
    // suite ends.
    void finishSuite() override { RequisitionAttachments::setFileOpener({}); }

private slots:

    // Stores a file holding every byte value and reads it back as hex, so any altered, dropped or
    // re-encoded byte shows up in the comparison.
    void insertsByteByByte() {
        // The server clock is pinned, so the stored date is known. The expected row keeps only the
        // day, 2025-07-04 00:00, not the 16:45 time.
        testdb::exec(m_lib->hostConnection(), "SET dorva.fixed_clock = '2025-07-04 16:45:00'");
        // The explicit length keeps the embedded zero byte, which a plain C-string constructor
        // would stop at.
        QByteArray contentsOf("PDF\0\xff\x01 binário", 16);
        // Appends 0x00 to 0xff once each, covering every byte value.
        for (int i = 0; i < 256; ++i)
            contentsOf.append(char(i));
        // The file sits in a subfolder, and its name has a space and an accented letter. The
        // expected nome_arquivo is only the last component, "Desenho técnico.pdf", with its accent
        // intact.
        const QString caminho = m_tmp.filePath("pasta/Desenho técnico.pdf");
        QDir().mkpath(QFileInfo(caminho).path());
        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(contentsOf);
        arquivo.close();
        // The clock is reset straight after the store, before any check that could return early
        // and leave it pinned for later tests.
        RequisitionAttachments::store(2025, 9501, caminho);
        testdb::exec(m_lib->hostConnection(), "RESET dorva.fixed_clock");
        QCOMPARE(
            testdb::rows(m_lib->admin(),
                         "SELECT nome_arquivo, encode(anexo, 'hex'), enviar_fornecedor::text,"
                         " usuario, to_char(data, 'YYYY-MM-DD HH24:MI'), observacao"
                         " FROM dorva_mat.solicitacao_compra_anexos"
                         " WHERE numero_solicitacao = 9501"),
            (QList<QStringList>{{"Desenho técnico.pdf", QString::fromLatin1(contentsOf.toHex()),
                                 "1", "COMPRADOR", "2025-07-04 00:00", QString()}}));
    }

    // Each row pairs a raw name with the expected cleaned name. Folder parts from either separator
    // are dropped, reserved and control characters become "_", a leading dot goes, and an empty
    // result falls back to "anexo".
    void cleanName_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plain") << "orçamento.pdf"
                               << "orçamento.pdf";
        QTest::newRow("folders") << "../../etc/passwd"
                                 << "passwd";
        QTest::newRow("windows folders") << "C:\\Users\\x\\planilha.xls"
                                         << "planilha.xls";
        QTest::newRow("reserved characters") << "a<b>:c|d?e*.txt"
                                             << "a_b__c_d_e_.txt";
        QTest::newRow("control characters") << "nota\nfiscal\t.txt"
                                            << "nota_fiscal_.txt";
        QTest::newRow("hidden") << ".bashrc"
                                << "bashrc";
        QTest::newRow("dots only") << ".."
                                   << "anexo";
        QTest::newRow("empty") << ""
                               << "anexo";
        // Shortened to 200 characters, keeping the type.
        QTest::newRow("long name") << QString(250, u'p') + ".pdf" << QString(196, u'p') + ".pdf";
        // The stem "a" is too short to absorb the cut, so the 250-character ending is cut instead.
        // "a." plus 198 x gives exactly 200 characters.
        QTest::newRow("long name, long ending")
            << "a." + QString(250, u'x') << "a." + QString(198, u'x');
    }
    void cleanName() {
        QFETCH(QString, nome);
        QFETCH(QString, clean);
        QCOMPARE(RequisitionAttachments::cleanName(nome), clean);
    }

    // What opens: PDF, pictures, text, spreadsheets and documents without
    // macros; everything else is refused as a program is.
    void permittedTypes_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("allowed");
        // Lower- and upper-case endings both pass, as "foto.PNG" shows, so the comparison ignores
        // case.
        for (const char *nome :
             {"a.pdf", "foto.PNG", "foto.jpeg", "foto.jpg", "desenho.tif", "leia.txt", "itens.csv",
              "cotacao.xlsx", "cotacao.ods", "contrato.docx", "contrato.odt", "carta.rtf"})
            QTest::newRow(nome) << nome << true;
        // Only the last ending counts: "nota.pdf.exe" is refused. A name with no ending, such as
        // "LEIAME", is refused as well. A folder part does not change the verdict.
        for (const char *nome :
             {"LEIAME", "setup.exe", "SETUP.EXE", "limpa.sh", "x.vbs", "atalho.lnk", "app.desktop",
              "pasta/run.bat", "pagina.html", "pagina.htm", "desenho.svg", "macro.docm",
              "macro.xlsm", "ajuda.chm", "disco.iso", "nota.pdf.exe", "dados.xyz"})
            QTest::newRow(nome) << nome << false;
        // Length alone never refuses. A 304-character name is judged by its ending only.
        QTest::newRow("long pdf") << QString(300, u'n') + ".pdf" << true;
        QTest::newRow("long exe") << QString(300, u'n') + ".pdf.exe" << false;
    }
    void permittedTypes() {
        QFETCH(QString, nome);
        QFETCH(bool, allowed);
        QCOMPARE(RequisitionAttachments::permittedType(nome), allowed);
    }

    // TAMANHO_MAXIMO_ANEXO of the requisition's company, in megabytes; no
    // limit when the company sets none.
    void sizeLimit_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("refusalText");
        // 2 MB is 2 × 1024 × 1024 = 2097152 bytes. A file of exactly that size passes and one byte
        // more is refused, so the check is strictly greater-than.
        QTest::newRow("exactly the limit") << qint64(2097152) << "2"
                                           << "";
        // The message names only the file, a.pdf, not the /tmp path passed in. It gives the size
        // with one decimal and a comma.
        QTest::newRow("one byte more")
            << qint64(2097153) << "2"
            << "O arquivo a.pdf (2,0 MB) excede o tamanho máximo de anexo de 2 MB.";
        QTest::newRow("no limit") << qint64(50000000) << QString() << "";
        // A limit of 0 means no limit, the same as a null setting: 50000000 bytes passes in both
        // rows.
        QTest::newRow("limit 0") << qint64(50000000) << "0"
                                 << "";
    }
    void sizeLimit() {
        QFETCH(qint64, size);
        QFETCH(QString, limit);
        QFETCH(QString, refusalText);
        // Company 2's setting is rewritten on every row, so no earlier row's limit carries over.
        // The null QString row writes NULL.
        testdb::exec(m_lib->admin(),
                     "UPDATE dorva_mat.parametro_materiais SET tamanho_maximo_anexo = $1::numeric"
                     " WHERE codigo_empresa = 2",
                     {limit});
        // The return value is the refusal text, empty when the file is allowed.
        QCOMPARE(RequisitionAttachments::exceedsLimit(size, "/tmp/a.pdf", 2), refusalText);
    }

    // The attachment is written into the per-user temporary folder under its cleaned name and
    // handed to the opener.
    void opensInTheUsersFolder() {
        m_opened.clear();
        // The "../" is stripped, so the copy cannot land outside the folder.
        const QString first =
            RequisitionAttachments::openAttachment("../relatorio.txt", "primeiro");
        const QString folder = RequisitionAttachments::temporaryFolder();
        QCOMPARE(QFileInfo(first).path(), folder);
        QCOMPARE(QFileInfo(first).fileName(), QString("relatorio.txt"));
        // The folder is inside m_tmp only because the constructor set TMPDIR before the library
        // loaded.
        QVERIFY(folder.startsWith(m_tmp.path()));
        // Group and others may neither read nor write the folder. Masking those four bits must
        // leave nothing set.
        QCOMPARE(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        // The opener was called exactly once, with the path that was returned.
        QCOMPARE(m_opened, QStringList{first});
        // The same name again replaces the copy.
        const QString second = RequisitionAttachments::openAttachment("relatorio.txt", "segundo");
        // Cleaning "../relatorio.txt" and "relatorio.txt" gives the same name. The second call
        // overwrites the first copy in place rather than making a new file, and the next lines
        // read back "segundo".
        QCOMPARE(second, first);
        QFile readText(second);
        QVERIFY(readText.open(QIODevice::ReadOnly));
        QCOMPARE(readText.readAll(), QByteArray("segundo"));
        // A name too long for the folder is shortened, never its type: the
        // proposal opens, no refusal.
        ModalAnswerer refusal("OK");
        // "Proposta comercial " (19 characters) plus 220 x plus ".pdf" is 243 characters. It is
        // cut to 200 with the .pdf ending kept, and no dialog is shown.
        const QString longName = RequisitionAttachments::openAttachment(
            QStringLiteral("Proposta comercial %1.pdf").arg(QString(220, u'x')), "%PDF-1.4");
        QCOMPARE(refusal.answered(), 0);
        refusal.takeError();
        QCOMPARE(QFileInfo(longName).suffix(), QString("pdf"));
        QCOMPARE(QFileInfo(longName).fileName().size(), 200);
        QCOMPARE(m_opened.last(), longName);
    }

    void refusesExecutable() {
        m_opened.clear();
        ModalAnswerer answer("OK");
        // A refused type returns an empty path after an error dialog that names the file.
        QCOMPARE(RequisitionAttachments::openAttachment("instalar.exe", "MZ"), QString());
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.type(), QString("Error"));
        QVERIFY(answer.text().contains("instalar.exe"));
        // Neither the opener nor the file system is touched for a refused type.
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!QFile::exists(
            QDir(RequisitionAttachments::temporaryFolder()).filePath("instalar.exe")));
    }

    // temporaryFolder throws plat::Error when its path is a symbolic link to another directory,
    // and builds a real folder on the next call once the link is gone.
    void othersFolderRefused() {
        // A link planted where the folder belongs is not followed.
        const QString folder = RequisitionAttachments::temporaryFolder();
        // The real folder is removed first, so the link can take its exact path.
        QVERIFY(QDir(folder).removeRecursively());
        QTemporaryDir foreign;
        QVERIFY(QFile::link(foreign.path(), folder));
        bool refused = false;
        try {
            RequisitionAttachments::temporaryFolder();
        } catch (const plat::Error &) {
            refused = true;
        }
        // The link is removed before the QVERIFY calls, because a failing QVERIFY returns at once
        // and would leave the link behind for later tests.
        QFile::remove(folder);
        QVERIFY(refused);
        // With the link gone, the same call succeeds and returns a path again.
        QVERIFY(!RequisitionAttachments::temporaryFolder().isEmpty());
    }
};

QTEST_MAIN(tst_RequisitionAttachments)
#include "tst_RequisitionAttachments.moc"
