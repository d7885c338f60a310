// The private folder of one send: open to the user alone, files under
// cleaned and unique names at absolute paths, and nothing left once the
// send is over.

#include "SendFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class tst_SendFolder : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    // m_tmp must be valid before its path is used.
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        // Points TMPDIR at m_tmp, which Qt's temporary paths follow on Unix, so anything created
        // there goes when m_tmp does.
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }

    void privateAndRemovedAfterwards() {
        QString folder, file;
        {
            SendFolder send;
            folder = send.path();
            QVERIFY(QDir::isAbsolutePath(folder));
            // 0x0077 is Qt's mask of the group and other permission bits; none may be set on the
            // folder or, below, on the file.
            QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
            file = send.write(QStringLiteral("ORDEM_COMPRA.PDF"), "%PDF-1.4");
            QVERIFY(QDir::isAbsolutePath(file));
            QCOMPARE(QFileInfo(file).permissions() & 0x0077, QFileDevice::Permissions());
        }
        // Both the file and the folder are gone once send has been destroyed.
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // Two files of one name both survive; a name never leaves the folder.
    void uniqueCleanedNames() {
        SendFolder send;
        const QString first = send.write(QStringLiteral("desenho.txt"), "um");
        const QString second = send.write(QStringLiteral("desenho.txt"), "dois");
        // Path parts are dropped, so "../../etc/passwd" becomes "passwd" directly inside the
        // folder.
        const QString outside = send.write(QStringLiteral("../../etc/passwd"), "x");
        // The newline and the colon each become an underscore.
        const QString odd = send.write(QStringLiteral("a\nb:c.txt"), "y");
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("desenho.txt"));
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("desenho (2).txt"));
        QCOMPARE(QFileInfo(outside).absolutePath(), send.path());
        QCOMPARE(QFileInfo(outside).fileName(), QStringLiteral("passwd"));
        QCOMPARE(QFileInfo(odd).fileName(), QStringLiteral("a_b_c.txt"));
        // Nor any character a mail header refuses.
        QCOMPARE(QFileInfo(send.write(QString::fromUtf8("d\u2028e\u2029f.txt"), "u")).fileName(),
                 QStringLiteral("d_e_f.txt"));
        // A leading dot is removed, so no hidden file results.
        QCOMPARE(QFileInfo(send.write(QStringLiteral(".bashrc"), "z")).fileName(),
                 QStringLiteral("bashrc"));
        // An empty name gets the name "anexo".
        QCOMPARE(QFileInfo(send.write(QString(), "w")).fileName(), QStringLiteral("anexo"));
        // Non-ASCII letters are kept as they are.
        QCOMPARE(QFileInfo(send.write(QStringLiteral("orçamento.pdf"), "v")).fileName(),
                 QStringLiteral("orçamento.pdf"));
        // The first file keeps "um" after the second of the same name is written.
        QFile a(first), b(second);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray("um"));
        QCOMPARE(b.readAll(), QByteArray("dois"));
    }
};

QTEST_GUILESS_MAIN(tst_SendFolder)
#include "tst_SendFolder.moc"
