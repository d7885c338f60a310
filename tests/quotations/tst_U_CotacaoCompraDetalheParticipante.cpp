// The participant search on the real sheet and the test database: who is
// offered in "Sugeridos" and "Todos" (never a blocked supplier nor a
// participant), the searches by field and operator (case-insensitive in
// both lists, the CNPJ by its digits, an empty text with "=" finding
// nothing), the sort a search keeps, "&OK" on the list last worked in, the
// refusals (inactive entity, BRC homologation) and a database error that
// each stop the batch at their supplier, the keys, and the field and
// operator lists and the layout in three languages.

#include "ClosingSheetFixture.h"
#include "LayoutCheck.h"
#include "QuotationSheetView.h"
#include "SheetDialogsFixture.h"
#include "SupplierColumn.h"
#include "TitleClick.h"
#include "U_CotacaoCompraDetalheParticipante.h"
#include "U_Loading.h"
#include "grids/DBGrid.h"
#include "windows/Button.h"
#include "windows/Panel.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace {

using Sheet = TF_CotacaoCompraDetalhe;
using Search = TF_CotacaoCompraDetalheParticipante;

using sheetdialogs::selectSuppliers;
using sheetdialogs::supplierCodes;

QList<int> sorted(QList<int> codes) {
    std::sort(codes.begin(), codes.end());
    return codes;
}

} // namespace

class tst_U_CotacaoCompraDetalheParticipante : public closingsheet::SheetSuite {
    Q_OBJECT

    // Process 2026/number of company 1: supplier 1005 taking part, the
    // materials requested once each.
    void createProcess(int number, const QList<int> &materials) {
        const QString n = QString::number(number);
        closingsheet::insertProcess(admin(), number);
        closingsheet::requestMaterials(admin(), number, materials);
        exec("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
             " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda, tipo_frete,"
             " valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo, valor_total)"
             " VALUES ($1::numeric * 100 + 1, $1::numeric, 1005, 1, 0, 1, 'C', 0, 0, 'P', 0, 'P',"
             " 0)",
             {n});
        exec("SELECT pkg_cotacao_compra_material.gera_cotacao_material($1::numeric, 'F',"
             " $1::numeric * 100 + 1)",
             {n});
    }
    // Opens the search over process number's sheet and runs body in it;
    // the dialog is closed afterwards when body left it open.
    void onSearch(int number, const std::function<void(Sheet &, Search &)> &body) {
        closingsheet::openOnSheet(m_list, number, [&](Sheet &d) {
            clickAnswering(d.btnAdicionaFornecedor, {[&](QWidget *modal) {
                               auto *search = qobject_cast<Search *>(modal);
                               QVERIFY(search);
                               body(d, *search);
                               if (search->isVisible())
                                   search->B_Cancela->click();
                           }});
        });
    }
    QString participants(int number) {
        return scalar("SELECT string_agg(codigo_fornecedor || ':' || ordem, ',' ORDER BY ordem)"
                      " FROM dorva_mat.cotacao_compra_fornecedor WHERE id_cotacao_compra = $1",
                      {QString::number(number)});
    }
    static void typeInto(QLineEdit *edit, const QString &text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

public:
    tst_U_CotacaoCompraDetalheParticipante() : SheetSuite({.ownProcessesOnly = true}) {}

private slots:
    void initTestCase() {
        SheetSuite::initTestCase();
        createProcess(811, {101, 105, 107, 112});
    }
    void cleanup() {
        SheetSuite::cleanup();
        exec("UPDATE dorva_mat.parametro_materiais SET utiliza_normativa_brc = 0");
    }

    // Suggested: the suppliers of the materials and of their groups; all:
    // every other one. The participant (1005) and the blocked supplier
    // (1013, registered for the motor) are in neither.
    void whoIsOffered() {
        onSearch(811, [&](Sheet &, Search &s) {
            QCOMPARE(s.windowTitle(), QString("Adiciona Participante na Cotação de Compra"));
            QCOMPARE(s.ComboBox1->currentText(), QString("Razão Social"));
            QCOMPARE(s.ComboBox4->currentText(), QString("Contendo"));
            QCOMPARE(sorted(supplierCodes(s.DBGrid1)),
                     (QList<int>{1001, 1007, 1009, 1010, 1011, 1012, 1014, 1015}));
            QCOMPARE(sorted(supplierCodes(s.DBGrid2)), (QList<int>{1002, 1003, 1004, 1006, 1008}));
            QCOMPARE(s.DBGrid1->columnAt(3)->caption(), QString("CPF/CNPJ"));
            QVERIFY(s.Q_Todos->locate("Fornecedor", 1002));
            QCOMPARE(s.Q_Todos->fieldByName("CNPJ_FORMATADO").asString(),
                     QString("98.765.432/0001-10"));
            QVERIFY(s.Q_Sugerido->locate("Fornecedor", 1015));
            QCOMPARE(s.Q_Sugerido->fieldByName("CNPJ_FORMATADO").asString(),
                     QString("529.982.247-25"));
        });
    }

    void searches_data() {
        QTest::addColumn<bool>("suggested");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("suggested cnpj formatted")
            << true << 3 << 3 << "12.345.678/0001-95" << QList<int>{1001};
        QTest::newRow("all cnpj formatted")
            << false << 3 << 3 << "98.765.432/0001-10" << QList<int>{1002};
        QTest::newRow("suggested empty contains")
            << true << 1 << 0 << "" << QList<int>{1001, 1007, 1009, 1010, 1011, 1012, 1014, 1015};
        QTest::newRow("suggested empty equal") << true << 1 << 3 << "" << QList<int>{};
        QTest::newRow("all empty equal") << false << 1 << 3 << "" << QList<int>{};
        QTest::newRow("all typed in lower case")
            << false << 1 << 0 << "rolamentos" << QList<int>{1002};
        QTest::newRow("all starts with") << false << 2 << 1 << "global" << QList<int>{1008};
        QTest::newRow("suggested ends with") << true << 2 << 2 << "sul" << QList<int>{1009, 1014};
        QTest::newRow("suggested code") << true << 0 << 3 << "1009" << QList<int>{1009};
        QTest::newRow("all code differs")
            << false << 0 << 8 << "1002" << QList<int>{1003, 1004, 1006, 1008};
    }
    void searches() {
        QFETCH(bool, suggested);
        QFETCH(int, field);
        QFETCH(int, op);
        QFETCH(QString, typed);
        QFETCH(QList<int>, found);
        onSearch(811, [&](Sheet &, Search &s) {
            (suggested ? s.ComboBox1 : s.ComboBox3)->setCurrentIndex(field);
            (suggested ? s.ComboBox2 : s.ComboBox4)->setCurrentIndex(op);
            QLineEdit *text = suggested ? s.Word_Search1 : s.Word_Search2;
            typeInto(text, typed);
            QCOMPARE(text->text(), typed.toUpper());
            // Enter in the text searches.
            text->setFocus();
            QTRY_VERIFY(text->hasFocus());
            QTest::keyClick(text, Qt::Key_Return);
            QCOMPARE(sorted(supplierCodes(suggested ? s.DBGrid1 : s.DBGrid2)), found);
            QVERIFY(s.isVisible());
        });
    }

    // A sort, then a search: the search keeps the sort.
    void searchKeepsSort() {
        onSearch(811, [&](Sheet &, Search &s) {
            QCOMPARE(clickTitle(s.DBGrid1, "Nome Fantasia"), QString());
            typeInto(s.Word_Search1, "ltda");
            s.B_PesquisaSugerido->click();
            QStringList names;
            for (int row = 0; row < s.Q_Sugerido->recordCount(); ++row)
                names << s.Q_Sugerido->valueAt(row, 2).toString();
            QVERIFY(names.size() > 2);
            QStringList ordered = names;
            std::sort(ordered.begin(), ordered.end());
            QCOMPARE(names, ordered);
            QVERIFY(s.Q_Sugerido->sqlText().endsWith("ORDER BY \"Nome Fantasia\""));
        });
    }

    // Selected in "Sugeridos", OK pressed with the focus elsewhere: the
    // suggested supplier goes in, as the list worked in last.
    void okTakesTheListWorkedIn() {
        createProcess(812, {101});
        onSearch(812, [&](Sheet &d, Search &s) {
            s.DBGrid1->setFocus();
            selectSuppliers(s.DBGrid1, {1001});
            s.B_OK->setFocus();
            QCOMPARE(s.chosenGrid(), s.DBGrid1);
            s.B_OK->click();
            QVERIFY(!s.isVisible());
            QVERIFY(d.loading());
        });
        QCOMPARE(participants(812), QString("1005:1,1001:2"));
    }

    // An inactive entity stops the batch at its supplier: those before it
    // stay participants, the lists no longer offer them, the dialog stays
    // open and the overlay is hidden.
    void inactiveEntityStopsBatch() {
        createProcess(813, {101, 105});
        onSearch(813, [&](Sheet &d, Search &s) {
            // Atacado, Euro Tools, Ferragens, José da Silva, Metalúrgica.
            QCOMPARE(clickTitle(s.DBGrid1, "Razão Social"), QString());
            selectSuppliers(s.DBGrid1, {1001, 1015, 1009});
            QString said;
            clickAnswering(s.B_OK, {closingsheet::noteText(said)});
            QCOMPARE(said, QString("Atenção! Esse Fornecedor encontra-se inativado no Sistema."
                                   " Verificar o Cadastro de Entidades! "));
            QVERIFY(s.isVisible());
            QVERIFY(!supplierCodes(s.DBGrid1).contains(1001));
            QVERIFY(supplierCodes(s.DBGrid1).contains(1009));
            QVERIFY(d.loading() && !d.loading()->isVisible());
        });
        QCOMPARE(participants(813), QString("1005:1,1001:2"));
    }

    // With BRC-tracked materials in the quotation: a supplier whose
    // homologation lapsed, and one whose homologation does not cover the
    // detergent's type, are refused; the homologated one goes in.
    void brcHomologation() {
        exec("UPDATE dorva_mat.parametro_materiais SET utiliza_normativa_brc = 1"
             " WHERE codigo_empresa = 1");
        exec("INSERT INTO dorva_mat.brc_homolog_fornecedor (id_homolog_fornecedor,"
             " codigo_fornecedor, data_inicial, data_final) VALUES (81, 1011, current_date - 5,"
             " current_date + 5) ON CONFLICT DO NOTHING");
        exec("INSERT INTO dorva_mat.brc_homolog_fornec_material (id_homolog_fornec_material,"
             " id_homolog_fornecedor, id_tipo_material_brc) VALUES (81, 81, 1)"
             " ON CONFLICT DO NOTHING");
        createProcess(814, {107});
        onSearch(814, [&](Sheet &d, Search &s) {
            QVERIFY(d.view().trackedItems() > 0);
            QString said;
            selectSuppliers(s.DBGrid1, {1014});
            clickAnswering(s.B_OK, {closingsheet::noteText(said)});
            QCOMPARE(said, QString("ATENÇÃO! O Fornecedor não possui homologação BRC vigente."
                                   " Por favor verifique."));
            selectSuppliers(s.DBGrid1, {1011});
            clickAnswering(s.B_OK, {closingsheet::noteText(said)});
            QCOMPARE(said, QString("ATENÇÃO! O Tipo de Material 2 - PRODUTO QUÍMICO DE LIMPEZA"
                                   " não está homologado para o fornecedor 1011 - Atacado"
                                   " Industrial Brasil S.A.. Por favor verifique."));
            selectSuppliers(s.DBGrid1, {1007});
            s.B_OK->click();
            QVERIFY(!s.isVisible());
        });
        QCOMPARE(participants(814), QString("1005:1,1007:2"));
    }

    // A database error reaches the error window and leaves nothing of its
    // supplier; the dialog stays open.
    void databaseErrorShown() {
        createProcess(815, {101});
        exec("CREATE FUNCTION dorva_mat.test_refuses_participant() RETURNS trigger LANGUAGE"
             " plpgsql AS $$ BEGIN RAISE EXCEPTION 'recusado pelo teste'; END $$");
        exec("CREATE TRIGGER test_refuses_participant BEFORE INSERT ON"
             " dorva_mat.cotacao_compra_forma_pagar FOR EACH ROW EXECUTE FUNCTION"
             " dorva_mat.test_refuses_participant()");
        onSearch(815, [&](Sheet &, Search &s) {
            selectSuppliers(s.DBGrid2, {1008});
            QString said;
            ModalAnswerer answer(closingsheet::noteText(said));
            s.B_OK->click();
            QVERIFY(answer.waitDone());
            QCOMPARE(answer.names().value(0), QString("F_Erro"));
            QVERIFY2(said.contains("recusado pelo teste"), qPrintable(said));
            QVERIFY(s.isVisible());
            QVERIFY(supplierCodes(s.DBGrid2).contains(1008));
        });
        exec("DROP TRIGGER test_refuses_participant ON dorva_mat.cotacao_compra_forma_pagar");
        exec("DROP FUNCTION dorva_mat.test_refuses_participant()");
        QCOMPARE(participants(815), QString("1005:1"));
    }

    // A double click and Enter in a grid run "&OK".
    void doubleClickAndEnter() {
        createProcess(816, {101});
        onSearch(816, [&](Sheet &, Search &s) {
            selectSuppliers(s.DBGrid2, {1002});
            const QModelIndex row =
                s.DBGrid2->model()->index(int(supplierCodes(s.DBGrid2).indexOf(1002)), 1);
            emit s.DBGrid2->doubleClicked(row);
            QVERIFY(!s.isVisible());
        });
        onSearch(816, [&](Sheet &, Search &s) {
            s.DBGrid1->setFocus();
            QTRY_VERIFY(s.DBGrid1->hasFocus());
            selectSuppliers(s.DBGrid1, {1001});
            QTest::keyClick(s.DBGrid1, Qt::Key_Return);
            QVERIFY(!s.isVisible());
        });
        QCOMPARE(participants(816), QString("1005:1,1002:2,1001:3"));
    }

    // The field and operator lists read in the buyer's language, and a
    // search by a translated field and operator finds what it finds in
    // Portuguese: the statement takes the position, not the text.
    void listsTranslated_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("fieldTexts");
        QTest::addColumn<QStringList>("operatorTexts");
        QTest::newRow("pt") << 1
                            << QStringList{"Fornecedor", "Razão Social", "Nome Fantasia", "CNPJ"}
                            << QStringList{"Contendo", "Iniciado", "Finalizado", "="};
        QTest::newRow("es") << 2
                            << QStringList{"Proveedor", "Razón Social", "Nombre Fantasía", "CNPJ"}
                            << QStringList{"Contiene", "Comienza con", "Termina con", "="};
        QTest::newRow("en") << 3 << QStringList{"Supplier", "Company Name", "Trade Name", "Tax ID"}
                            << QStringList{"Contains", "Starts with", "Ends with", "="};
    }
    void listsTranslated() {
        QFETCH(int, language);
        QFETCH(QStringList, fieldTexts);
        QFETCH(QStringList, operatorTexts);
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
        onSearch(811, [&](Sheet &, Search &s) {
            for (QComboBox *field : {s.ComboBox1, s.ComboBox3}) {
                QStringList texts;
                for (int i = 0; i < field->count(); ++i)
                    texts << field->itemText(i);
                QCOMPARE(texts, fieldTexts);
            }
            for (QComboBox *op : {s.ComboBox2, s.ComboBox4}) {
                QCOMPARE(op->count(), 9);
                QStringList texts;
                for (int i = 0; i < 4; ++i)
                    texts << op->itemText(i);
                QCOMPARE(texts, operatorTexts);
                QCOMPARE(op->itemText(8), QString("<>"));
            }
            QCOMPARE(s.ComboBox3->currentText(), fieldTexts[1]);
            QCOMPARE(s.ComboBox4->currentText(), operatorTexts[0]);
            s.ComboBox4->setCurrentIndex(1);
            typeInto(s.Word_Search2, "global");
            s.B_PesquisaTodos->click();
            QCOMPARE(sorted(supplierCodes(s.DBGrid2)), QList<int>{1008});
        });
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
    }

    void layoutInThreeLanguages() {
        for (int language : {1, 2, 3}) {
            DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
            onSearch(811, [&](Sheet &, Search &s) {
                layoutcheck::showAndSettle(&s);
                LAYOUT_CHECK(&s);
            });
        }
    }
};

QTEST_MAIN(tst_U_CotacaoCompraDetalheParticipante)
#include "tst_U_CotacaoCompraDetalheParticipante.moc"
