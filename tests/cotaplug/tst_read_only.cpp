// Every window of cotaplug opens and reads for a user without insert,
// update or delete rights (CONSULTA), whose writes the server refuses: the
// hand-over rows and the other per-connection rows that opening and
// reading need stay the user's to write, so no statement fails.
#include "LibraryFixture.h"
#include "WindowCatalog.h"
#include "data/Trace.h"

#include <QWidget>
#include <QtTest>

class tst_read_only : public QObject {
    Q_OBJECT
    LibraryFixture *m_library = nullptr;

private slots:
    void initTestCase() {
        m_library = new LibraryFixture(QStringLiteral("CONSULTA"));
        // The host hands over as this user, and DBSync consumes the rows.
        m_library->writeHandover({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("1")}});
        m_library->sync();
        plat::Trace::setEnabled(true);
    }
    void cleanupTestCase() {
        plat::Trace::setEnabled(false);
        delete m_library;
    }

    void everyWindow_data() {
        QTest::addColumn<int>("index");
        const QList<catalog::Window> all = catalog::windows();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void everyWindow() {
        QFETCH(int, index);
        // Reached only through a writing action the user does not get: a
        // new requisition's material, a title paid against a credit, an
        // invitation (which marks the participant invited).
        const QStringList writing = {QStringLiteral("F_Material_Aplicacao_Novo"),
                                     QStringLiteral("F_IdentificacaoCreditoPagarDetalheTitulo"),
                                     QStringLiteral("F_Notify.convite")};
        if (writing.contains(catalog::windows().at(index).name))
            QSKIP("opened only by an action denied to the user");
        plat::Trace::clear();
        bool visited = false;
        catalog::windows().at(index).open(*m_library, [&](QWidget *) { visited = true; });
        QVERIFY2(visited, "the window was not shown");
        const QStringList refused = windowvisit::refusedStatements();
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
    }
};

QTEST_MAIN(tst_read_only)
#include "tst_read_only.moc"
