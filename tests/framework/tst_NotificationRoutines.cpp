// The composer's routines that need no database: the address check, the
// size texts and the tag replacement.
#include "U_Notify.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

// Calls the composer's functions directly; these tests open no database and no window.
class tst_NotificationRoutines : public QObject {
    Q_OBJECT
private slots:
    void validaEmail_data();
    void validaEmail();
    void size_data();
    void size();
    void sizeWithComma();
    void fileSize();
    void replacesVariable_data();
    void replacesVariable();
};

// Traced from the rows, an address is accepted only if it has at least 8 characters, exactly one
// '@' and a dot. It must not start or end with a dot or '@', and no dot may sit next to the '@'.
// Accented letters, '+', ';', modifier and superscript characters are refused.
void tst_NotificationRoutines::validaEmail_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("valido");
    QTest::newRow("plain") << "compras@progresso.example" << true;
    QTest::newRow("8 characters") << "ab@cd.ef" << true;
    QTest::newRow("7 characters") << "a@cd.ef" << false;
    // A space inside is accepted, while every control character below is refused.
    QTest::newRow("blank inside") << "jo ao@empresa.com" << true;
    QTest::newRow("no at sign") << "compras.progresso.example" << false;
    QTest::newRow("two at signs") << "a@b@empresa.com" << false;
    QTest::newRow("no dot") << "compras@progresso" << false;
    QTest::newRow("starts with dot") << ".compras@empresa.com" << false;
    QTest::newRow("ends with dot") << "compras@empresa.com." << false;
    QTest::newRow("starts with at") << "@compras.empresa.com" << false;
    QTest::newRow("ends with at") << "compras.empresa.com@" << false;
    QTest::newRow("dot before at") << "compras.@empresa.com" << false;
    QTest::newRow("dot after at") << "compras@.empresa.com" << false;
    QTest::newRow("accented") << QString::fromUtf8("joão@empresa.com") << false;
    QTest::newRow("upper accented") << QString::fromUtf8("JOÃO@EMPRESA.COM") << false;
    QTest::newRow("semicolon") << "a;b@empresa.com" << false;
    QTest::newRow("modifier tilde") << QString::fromUtf8("a˜b@empresa.com") << false;
    QTest::newRow("superscript") << QString::fromUtf8("a²b@empresa.com") << false;
    QTest::newRow("plus") << "a+b@empresa.com" << false;
    QTest::newRow("empty") << "" << false;
    // Control characters would smuggle extra mail headers to the sender.
    QTest::newRow("line feed") << "a@empresa.com\nBcc: x@y.com" << false;
    QTest::newRow("carriage return") << "a@empresa.com\rBcc: x@y.com" << false;
    QTest::newRow("tab") << "a\tb@empresa.com" << false;
    // NUL, NEL (U+0085) and the line separator are control or line-break characters outside the
    // ASCII CR, LF and tab range.
    QTest::newRow("nul") << QString("ab@empresa.com") + QChar(0) << false;
    QTest::newRow("next line") << QString("ab@empresa.com") + QChar(0x85) << false;
    QTest::newRow("line separator") << QString("ab@empresa.com") + QChar(0x2028) << false;
}

void tst_NotificationRoutines::validaEmail() {
    QFETCH(QString, email);
    QFETCH(bool, valido);
    QCOMPARE(ValidaEmail(email), valido);
}

// Up to 1024 the size stays in bytes, so 1024 gives "1024 bytes". Above that it is divided by 1024
// and rounded to two decimals, with trailing zeros dropped. So 1025 gives 1.0009, shown as "1",
// and 1100 gives 1.074, shown as "1.07". 1 MiB does not exceed 1024 Kb, so it stays "1024 Kb".
void tst_NotificationRoutines::size_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("texto");
    QTest::newRow("empty file") << qint64(0) << " bytes";
    QTest::newRow("missing file") << qint64(-1) << "-1 bytes";
    QTest::newRow("one byte") << qint64(1) << "1 bytes";
    QTest::newRow("1 KiB") << qint64(1024) << "1024 bytes";
    QTest::newRow("1 KiB + 1") << qint64(1025) << "1 Kb";
    QTest::newRow("1.5 KiB") << qint64(1536) << "1.5 Kb";
    QTest::newRow("two decimals") << qint64(1100) << "1.07 Kb";
    QTest::newRow("1 MiB") << qint64(1048576) << "1024 Kb";
    QTest::newRow("1.25 MiB") << qint64(1310720) << "1.25 Mb";
    QTest::newRow("1 GiB") << qint64(1073741824) << "1024 Mb";
    QTest::newRow("3 GiB") << qint64(3) * 1073741824 << "3 Gb";
}

void tst_NotificationRoutines::size() {
    QFETCH(qint64, bytes);
    QFETCH(QString, texto);
    QCOMPARE(FormataTamanhoArquivo(bytes), texto);
}

void tst_NotificationRoutines::sizeWithComma() {
    // The workstation's decimal separator.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString texto = FormataTamanhoArquivo(1536);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(texto, QString("1,5 Kb"));
}

void tst_NotificationRoutines::fileSize() {
    QTemporaryDir dir;
    const QString caminho = dir.filePath("anexo.bin");
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QByteArray(2048, 'x'));
    arquivo.close();
    // 2048 bytes divide exactly to "2 Kb". A missing file gives -1, which is formatted like any
    // other -1.
    QCOMPARE(TF_Notify::TamanhoArquivoBytes(caminho), qint64(2048));
    QCOMPARE(TF_Notify::getTamanhoArquivoFormatado(caminho), QString("2 Kb"));
    QCOMPARE(TF_Notify::TamanhoArquivoBytes(dir.filePath("nada.bin")), qint64(-1));
    QCOMPARE(TF_Notify::getTamanhoArquivoFormatado(dir.filePath("nada.bin")), QString("-1 bytes"));
}

void tst_NotificationRoutines::replacesVariable_data() {
    // The entries are flattened pairs. The loop below ignores a trailing name that has no value.
    QTest::addColumn<QStringList>("tags"); // name, value, name, value ...
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every occurrence, any case")
        << QStringList{"<LISTA_ANEXO>", "a.pdf; b.pdf"} << "Anexos: <lista_anexo> e <Lista_Anexo>."
        << "Anexos: a.pdf; b.pdf e a.pdf; b.pdf.";
    // Trace: "x <A> <b>" becomes "x <B>! <b>" through <A>. Then <B>, matched in any case, gives "x
    // bb! bb".
    QTest::newRow("later tags act on earlier values")
        << QStringList{"<A>", "<B>!", "<B>", "bb"} << "x <A> <b>"
        << "x bb! bb";
    // <B> is applied first and finds nothing in "<A>". Then <A> brings in "<B>", which no later
    // tag replaces.
    QTest::newRow("earlier tags do not see later values")
        << QStringList{"<B>", "bb", "<A>", "<B>"} << "<A>"
        << "<B>";
    QTest::newRow("first of two tags of a name wins")
        << QStringList{"<N>", "um", "<N>", "dois"} << "<N>"
        << "um";
    QTest::newRow("no tags") << QStringList{} << "texto <N>"
                             << "texto <N>";
}

void tst_NotificationRoutines::replacesVariable() {
    QFETCH(QStringList, tags);
    QFETCH(QString, original);
    QFETCH(QString, expected);
    TEntidade entity(1);
    for (int i = 0; i + 1 < tags.size(); i += 2)
        entity.adicionarTag(tags[i], tags[i + 1]);
    // Tags are applied in the order they were added to ListaTags.
    QCOMPARE(TF_Notify::SubstituiVariavelMensagem(entity.ListaTags, original), expected);
}

QTEST_MAIN(tst_NotificationRoutines)
#include "tst_NotificationRoutines.moc"
