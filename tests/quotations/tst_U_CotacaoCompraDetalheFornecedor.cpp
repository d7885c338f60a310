// The participant details of the quotation sheet, opened from a
// participant's name as the buyer does, on a supplier whose entity is also
// a customer, a carrier and an employee: the contact data typed there
// reach the entity and the roles that carry them, never a name; nothing
// is written without "Grava", and a refused write leaves all as it was.

#include "ClosingSheetFixture.h"
#include "LayoutCheck.h"
#include "SupplierColumn.h"
#include "U_CotacaoCompraDetalheFornecedor.h"
#include "WindowVisit.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBText.h"
#include "windows/ToolButton.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

using Body = std::function<void(TF_CotacaoCompraDetalheFornecedor &)>;

// What the entity 1 and its roles hold, one line each.
const char *const Contacts =
    "SELECT string_agg(linha, ' | ' ORDER BY ordem) FROM ("
    " SELECT 1 ordem, concat_ws(';', nome, fantasia, fone, fax, e_mail) linha"
    " FROM dorva_ven.entidade WHERE id_entidade = 1"
    " UNION ALL SELECT 2, concat_ws(';', razao_social, nome_fantazia, fone, fax, e_mail)"
    " FROM dorva_fin.cliente WHERE codigo_cliente = 6001"
    " UNION ALL SELECT 3, concat_ws(';', razao_social, nome_fantasia, fone, fax, e_mail)"
    " FROM dorva_fin.representante WHERE codigo_representante = 7001"
    " UNION ALL SELECT 3 + codigo_fornecedor / 1000, concat_ws(';', codigo_fornecedor,"
    " razao_social, nome_fantasia, fone, fax, e_mail, nome_vendedor)"
    " FROM dorva_mat.fornecedor WHERE codigo_fornecedor IN (1001, 1002, 1901)"
    " UNION ALL SELECT 10, concat_ws(';', razao_social, telefone, fax)"
    " FROM dorva_ven.transportadora WHERE codigo_transportadora = 7101"
    " UNION ALL SELECT 11, nome FROM dorva_rh.funcionario WHERE id_funcionario = 50) x";

// Types the text into the edit as the buyer does: focused, all replaced.
void typeInto(plat::DBEdit *edit, const QString &texto) {
    edit->setFocus();
    edit->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    // Accented letters as a keyboard sends them: their text.
    for (const QChar c : texto) {
        const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

} // namespace

class tst_U_CotacaoCompraDetalheFornecedor : public closingsheet::SheetSuite {
    Q_OBJECT

    QString contacts() { return scalar(QString::fromLatin1(Contacts)); }
    // Clicks participant 1's name on process 701's sheet and runs body on
    // the details while they are shown (body closes them).
    void onScreen(const std::function<void(TF_CotacaoCompraDetalhe &)> &before, const Body &body,
                  const std::function<void(TF_CotacaoCompraDetalhe &)> &later = {}) {
        closingsheet::openOnSheet(m_list, 701, [&](TF_CotacaoCompraDetalhe &d) {
            if (before)
                before(d);
            ModalAnswerer answer([&](QWidget *modal) {
                auto *form = qobject_cast<TF_CotacaoCompraDetalheFornecedor *>(modal);
                QVERIFY2(form, qPrintable(modal->objectName()));
                layoutcheck::showAndSettle(form);
                body(*form);
            });
            QTest::mouseClick(d.supplierColumn(1)->txtRazaoFornecedor, Qt::LeftButton);
            QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
            if (later)
                later(d);
        });
    }

public:
    tst_U_CotacaoCompraDetalheFornecedor() : SheetSuite({.ownProcessesOnly = true}) {}

private slots:
    void initTestCase();

    void writesContactsNotNames();
    void clearedEmailIsNull();
    void closingWithoutSavingAsksNothing();
    void refusedWriteLeavesEverything();
};

void tst_U_CotacaoCompraDetalheFornecedor::initTestCase() {
    SheetSuite::initTestCase();
    createProcess(701, 2, 1);
    // Ferragens Progresso (1001, entity 1) under a name of the entity's
    // own, with a second supplier row, a customer, a carrier and an
    // employee; its representative row has no relationship of its type.
    exec("UPDATE dorva_ven.entidade SET nome = 'FERRAGENS PROGRESSO COMÉRCIO E INDÚSTRIA LTDA',"
         " fantasia = 'PROGRESSO', fone = '1133334444', fax = NULL,"
         " e_mail = 'vendas@progresso.example' WHERE id_entidade = 1");
    exec("INSERT INTO dorva_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia,"
         " fone, nome_vendedor, id_entidade) VALUES (1901, 'FERRAGENS PROGRESSO FILIAL SUL',"
         " 'PROGRESSO SUL', '5133330000', 'ANA', 1)");
    exec("INSERT INTO dorva_fin.cliente (codigo_cliente, id_entidade, razao_social,"
         " nome_fantazia, fone, fax, e_mail) VALUES (6001, 1, 'PROGRESSO LOJA DE FERRAGENS',"
         " 'LOJA PROGRESSO', '1100000001', '1100000002', 'loja@progresso.example')");
    exec("INSERT INTO dorva_fin.representante (codigo_representante, id_entidade, razao_social,"
         " nome_fantasia, fone, fax, e_mail) VALUES (7001, 1, 'PROGRESSO REPRESENTAÇÕES',"
         " 'PROGRESSO REP', '1100000003', NULL, 'rep@progresso.example')");
    exec("INSERT INTO dorva_ven.transportadora (codigo_transportadora, id_entidade, razao_social,"
         " telefone, fax) VALUES (7101, 1, 'PROGRESSO TRANSPORTES', '1100000005', '1100000006')");
    exec("INSERT INTO dorva_rh.funcionario (id_funcionario, id_entidade, nome, codigo_funcionario)"
         " VALUES (50, 1, 'MÁRCIO DA SILVA', 50)");
    exec("INSERT INTO dorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade,"
         " id_tipo_entidade) VALUES (901, 1, 1), (902, 1, 4), (903, 1, 7)");
}

// The buyer corrects telephone, fax, e-mail and vendor (typed in any
// case): the entity, the customer, every supplier row of the entity and
// the carrier take what each carries; no name changes anywhere, the
// representative without its relationship is not touched, and the column
// shows the new vendor.
void tst_U_CotacaoCompraDetalheFornecedor::writesContactsNotNames() {
    onScreen(
        {},
        [&](TF_CotacaoCompraDetalheFornecedor &f) {
            LAYOUT_CHECK(&f);
            QCOMPARE(f.windowTitle(), QStringLiteral("Detalhes Participante"));
            QCOMPARE(f.DBText1->text(), QStringLiteral("1001"));
            QCOMPARE(f.DBEdit1->text(), QStringLiteral("Ferragens Progresso Ltda"));
            QVERIFY(!f.DBEdit1->isEnabled());
            QVERIFY(!f.DBEdit2->isEnabled());
            QVERIFY(!f.B_Novo->isVisible());
            QCOMPARE(QApplication::focusWidget(), f.DBEdit5);
            typeInto(f.DBEdit3, QStringLiteral("(11) 3333-0000"));
            typeInto(f.DBEdit6, QStringLiteral("1133330001"));
            typeInto(f.DBEdit4, QStringLiteral("Compras@Progresso.Example"));
            typeInto(f.DBEdit5, QStringLiteral("márcio souza"));
            f.B_Grava->click();
            QTRY_VERIFY(!f.isVisible());
        },
        [&](TF_CotacaoCompraDetalhe &d) {
            QCOMPARE(d.supplierColumn(1)->txtVendedorFornecedor->text(),
                     QStringLiteral("MÁRCIO SOUZA - (11) 3333-0000"));
        });
    QCOMPARE(
        contacts(),
        QStringLiteral("FERRAGENS PROGRESSO COMÉRCIO E INDÚSTRIA LTDA;PROGRESSO;(11) 3333-0000;"
                       "1133330001;compras@progresso.example"
                       " | PROGRESSO LOJA DE FERRAGENS;LOJA PROGRESSO;(11) 3333-0000;1133330001;"
                       "compras@progresso.example"
                       " | PROGRESSO REPRESENTAÇÕES;PROGRESSO REP;1100000003;rep@progresso.example"
                       " | 1001;Ferragens Progresso Ltda;Ferragens Progresso;(11) 3333-0000;"
                       "1133330001;compras@progresso.example;MÁRCIO SOUZA"
                       " | 1002;Rolamentos Paraná Comércio Ltda;Rolamentos Paraná;4132221111;"
                       "contato@rolpar.example;SUELI"
                       " | 1901;FERRAGENS PROGRESSO FILIAL SUL;PROGRESSO SUL;(11) 3333-0000;"
                       "1133330001;compras@progresso.example;MÁRCIO SOUZA"
                       " | PROGRESSO TRANSPORTES;(11) 3333-0000;1133330001"
                       " | MÁRCIO DA SILVA"));
}

// An e-mail cleared is written empty (null) wherever one is carried.
void tst_U_CotacaoCompraDetalheFornecedor::clearedEmailIsNull() {
    onScreen({}, [&](TF_CotacaoCompraDetalheFornecedor &f) {
        typeInto(f.DBEdit4, QString());
        f.B_Grava->click();
        QTRY_VERIFY(!f.isVisible());
    });
    QCOMPARE(scalar("SELECT count(*) FROM dorva_ven.entidade e, dorva_fin.cliente c,"
                    " dorva_mat.fornecedor f WHERE e.id_entidade = 1 AND c.codigo_cliente = 6001"
                    " AND f.codigo_fornecedor IN (1001, 1901) AND e.e_mail IS NULL"
                    " AND c.e_mail IS NULL AND f.e_mail IS NULL"),
             QStringLiteral("2"));
}

// What was typed and not saved is dropped on "Sair", without a question.
void tst_U_CotacaoCompraDetalheFornecedor::closingWithoutSavingAsksNothing() {
    const QString before = contacts();
    onScreen({}, [&](TF_CotacaoCompraDetalheFornecedor &f) {
        windowvisit::Watchdog semPerguntas;
        typeInto(f.DBEdit3, QStringLiteral("999"));
        typeInto(f.DBEdit5, QStringLiteral("OUTRO"));
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
    QCOMPARE(contacts(), before);
}

// A role the server refuses to write (the carrier here) undoes the whole
// write-back: the error is shown, the details stay open with what was
// typed, and the entity and the other roles keep their data.
void tst_U_CotacaoCompraDetalheFornecedor::refusedWriteLeavesEverything() {
    exec("CREATE FUNCTION dorva_ven.recusa_teste() RETURNS trigger LANGUAGE plpgsql AS"
         " $$BEGIN RAISE EXCEPTION 'transportadora bloqueada'; END$$");
    exec("CREATE TRIGGER recusa_teste BEFORE UPDATE ON dorva_ven.transportadora"
         " FOR EACH ROW EXECUTE FUNCTION dorva_ven.recusa_teste()");
    const QString before = contacts();
    QString error;
    onScreen({}, [&](TF_CotacaoCompraDetalheFornecedor &f) {
        typeInto(f.DBEdit3, QStringLiteral("1144445555"));
        ModalAnswerer errorWindow(closingsheet::noteText(error));
        f.B_Grava->click();
        QVERIFY2(errorWindow.waitDone(), qPrintable(errorWindow.error()));
        QVERIFY(f.isVisible());
        QVERIFY(f.Q_Fornecedor->isEditing());
        QCOMPARE(f.DBEdit3->text(), QStringLiteral("1144445555"));
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
    exec("DROP TRIGGER recusa_teste ON dorva_ven.transportadora");
    exec("DROP FUNCTION dorva_ven.recusa_teste()");
    QVERIFY2(error.contains(QStringLiteral("transportadora bloqueada")), qPrintable(error));
    QCOMPARE(contacts(), before);
}

QTEST_MAIN(tst_U_CotacaoCompraDetalheFornecedor)
#include "tst_U_CotacaoCompraDetalheFornecedor.moc"
