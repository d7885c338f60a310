// Every window of cotaplug opens and reads for a user without insert,
// update or delete rights (CONSULTA), whose writes the server refuses: the
// hand-over rows and the other per-connection rows that opening and
// reading need stay the user's to write, so no statement fails.
#include "LayoutCheck.h"
#include "LibrarySuite.h"
#include "U_CotacaoCompraEnviarOrdemCompra.h"
#include "WindowCatalog.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QWidget>
#include <QtTest>

class tst_read_only : public LibrarySuite {
    Q_OBJECT
    void prepareSuite() override { plat::Trace::setEnabled(true); }
    void finishSuite() override { plat::Trace::setEnabled(false); }

public:
    // The host hands over as this user, and DBSync consumes the rows.
    tst_read_only()
        : LibrarySuite(QStringLiteral("CONSULTA"),
                       {{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("1")}}) {}

private slots:

    // Every window but those reached only through a writing action the
    // user does not get: a new requisition's material, a title paid against
    // a credit, an invitation (which marks the participant invited).
    void everyWindow_data() {
        QTest::addColumn<int>("index");
        const QStringList writing = {QStringLiteral("F_Material_Aplicacao_Novo"),
                                     QStringLiteral("F_IdentificacaoCreditoPagarDetalheTitulo"),
                                     QStringLiteral("F_Notify.convite")};
        const QList<catalog::Window> all = catalog::windows();
        for (int i = 0; i < all.size(); ++i)
            if (!writing.contains(all[i].name))
                QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void everyWindow() {
        QFETCH(int, index);
        plat::Trace::clear();
        bool visited = false;
        catalog::windows().at(index).open(*m_lib, [&](QWidget *) { visited = true; });
        QVERIFY2(visited, "the window was not shown");
        const QStringList refused = windowvisit::refusedStatements();
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
    }

    // The order sending shows the process's orders and offers no send,
    // which marks the orders sent.
    void sendingOffersNoSend() {
        bool visited = false;
        for (const catalog::Window &window : catalog::windows())
            if (window.name == QStringLiteral("F_CotacaoCompraEnviarOrdemCompra"))
                window.open(*m_lib, [&](QWidget *shown) {
                    auto *sending = qobject_cast<TF_CotacaoCompraEnviarOrdemCompra *>(shown);
                    QVERIFY(sending);
                    visited = true;
                    QCOMPARE(sending->Q_Fornecedor->recordCount(), 2);
                    QVERIFY(!sending->b_Enviar->isEnabled());
                    QVERIFY(!sending->Enviar1->isEnabled());
                    LAYOUT_CHECK(sending);
                });
        QVERIFY(visited);
    }
};

QTEST_MAIN(tst_read_only)
#include "tst_read_only.moc"
