#include "U_IdentificacaoCreditoPagarDetalhe.h"

#include "C_PesquisaGlobal2.h"
#include "U_DORVA.h"
#include "U_IdentificacaoCreditoPagar.h"
#include "U_IdentificacaoCreditoPagarDetalheTitulo.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "dbcontrols/FieldDataLink.h"
#include "dialect/Dialect.h"
#include "format/DisplayFormat.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "lang/Translator.h"
#include "windows/Button.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/PopupMenu.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString FormatoValorDetalhe = QStringLiteral(",0.00");

double valorDe(const plat::Field &field) {
    return field.isNull() ? 0.0 : field.asFloat();
}

// A field shown with the amounts' format.
void mostraValor(plat::DBText *text) {
    text->dataLink().showField = [text](plat::Field *f) {
        text->setText(f && !f->isNull()
                          ? plat::DisplayFormat::formatNumber(f->asFloat(), FormatoValorDetalhe)
                          : QString());
    };
}

QVariant valorParametro(const plat::Field &field) {
    return field.isNull() ? QVariant() : field.value();
}

// A write-off under way: the payment dialog's mode, and a new payment to
// link to the credit until the write-off ends.
struct BaixaEmCurso {
    TF_IdentificacaoCreditoPagarDetalheTitulo &dialogo;
    BaixaEmCurso(TF_IdentificacaoCreditoPagarDetalheTitulo &d, int tag) : dialogo(d) {
        d.Tag = tag;
        d.NovoPagamento = true;
    }
    ~BaixaEmCurso() { dialogo.NovoPagamento = false; }
};

} // namespace

TF_IdentificacaoCreditoPagarDetalhe::TF_IdentificacaoCreditoPagarDetalhe(QWidget *parent)
    : TF_DetailGrid2(parent) {
    setObjectName(QStringLiteral("F_IdentificacaoCreditoPagarDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Crédito Fornecedor"));
    Lista = qobject_cast<TF_IdentificacaoCreditoPagar *>(parent);
    if (!Lista)
        Lista = F_IdentificacaoCreditoPagar;

    B_Novo->hide();
    B_Novo->setEnabled(false);
    B_Grava->hide();
    B_Grava->setEnabled(false);
    Novo1->setVisible(false);
    Novo1->setEnabled(false);
    Grava1->setVisible(false);
    Grava1->setEnabled(false);
    Adiciona1->setVisible(false);
    Adiciona1->setEnabled(false);

    buildDataSets();
    buildControls();
    buildTranslator();
}

TF_IdentificacaoCreditoPagarDetalhe::~TF_IdentificacaoCreditoPagarDetalhe() = default;

QString TF_IdentificacaoCreditoPagarDetalhe::CondicaoEmpresaConta(const QString &alias,
                                                                  const QString &param) {
    // A branch works with its parent company's accounts.
    return QStringLiteral("(%1.codigo_empresa = CAST(:%2 AS NUMERIC) OR %1.codigo_empresa IN "
                          "(SELECT f.codigo_empresa FROM dorva_fis.filial f "
                          "WHERE f.codigo_empresa_filial = CAST(:%2 AS NUMERIC)))")
        .arg(alias, param);
}

void TF_IdentificacaoCreditoPagarDetalhe::buildDataSets() {
    auto query = [this](const char *name) {
        auto *q = new plat::Query(this);
        q->setObjectName(QLatin1String(name));
        q->setDatabaseName(DATA_BASE);
        return q;
    };
    Q_Titulo = query("Q_Titulo");
    Q_Titulo->sql() = QStringList{
        QStringLiteral("SELECT /*PRG # 7155*/ t.numero_titulo, t.valor, t.data_vencimento,"),
        QStringLiteral("       e.codigo_especie,"),
        QStringLiteral("       ca1.conta AS conta_ca1, ca2.conta AS conta_ca2,"),
        QStringLiteral("       cd1.conta AS conta_cd1, cd2.conta AS conta_cd2,"),
        QStringLiteral("       ca1.descricao AS descricao_conta_ca1, ca2.descricao AS "
                       "descricao_conta_ca2,"),
        QStringLiteral("       cd1.descricao AS descricao_conta_cd1, cd2.descricao AS "
                       "descricao_conta_cd2,"),
        QStringLiteral("       r.*,"),
        QStringLiteral("       r.desconto1 + r.desconto2 AS descontos,"),
        QStringLiteral("       r.acrescimo1 + r.acrescimo2 AS acrescimos,"),
        QStringLiteral("       CAST(0 AS NUMERIC) AS valor_aberto, CAST(0 AS NUMERIC) AS "
                       "valor_aberto_dia,"),
        QStringLiteral("       CAST(NULL AS TIMESTAMP(0)) AS data_dia, CAST(NULL AS TIMESTAMP(0)) "
                       "AS data_base"),
        QStringLiteral("  FROM dorva_fin.pagamento_fatura r"),
        QStringLiteral("  JOIN dorva_fin.credito_pagar_identificado ci"),
        QStringLiteral("    ON ci.id_pagamento_fatura = r.id_pagamento_fatura"),
        QStringLiteral("  JOIN dorva_fin.titulo_pagar t"),
        QStringLiteral("    ON t.sequencial_titulo_pagar = r.sequencial_titulo_pagar"),
        QStringLiteral("  JOIN dorva_fin.especie_titulo e"),
        QStringLiteral("    ON e.sequencial_especie_titulo = t.sequencial_especie_titulo"),
        QStringLiteral("  LEFT JOIN dorva_fis.conta_contabil ca1"),
        QStringLiteral("    ON ca1.codigo_conta_contabil = r.conta_acrescimo1"),
        QStringLiteral("  LEFT JOIN dorva_fis.conta_contabil ca2"),
        QStringLiteral("    ON ca2.codigo_conta_contabil = r.conta_acrescimo2"),
        QStringLiteral("  LEFT JOIN dorva_fis.conta_contabil cd1"),
        QStringLiteral("    ON cd1.codigo_conta_contabil = r.conta_desconto1"),
        QStringLiteral("  LEFT JOIN dorva_fis.conta_contabil cd2"),
        QStringLiteral("    ON cd2.codigo_conta_contabil = r.conta_desconto2"),
        QStringLiteral(" WHERE ci.id_credito_pagar = :id_credito_pagar"),
        QStringLiteral(" ORDER BY r.id_pagamento_fatura"),
    };
    Q_Titulo->setCachedUpdates(true);
    Upd_Titulo_Aberto = new plat::UpdateSQL(this);
    Upd_Titulo_Aberto->setObjectName(QStringLiteral("Upd_Titulo_Aberto"));
    Upd_Titulo_Aberto->setInsertSQL({
        QStringLiteral("INSERT INTO /*PRG # 7155*/ DORVA_FIN.PAGAMENTO_FATURA"),
        QStringLiteral("  (id_pagamento_fatura, sequencial_titulo_pagar, codigo_tipo_baixa, DATA,"),
        QStringLiteral("   valor_bruto, valor_liquido, acrescimo1, acrescimo2, desconto1, "
                       "desconto2,"),
        QStringLiteral("   conta_acrescimo1, conta_acrescimo2, conta_desconto1, conta_desconto2)"),
        QStringLiteral("VALUES"),
        QStringLiteral("  (:id_pagamento_fatura, :sequencial_titulo_pagar, :codigo_tipo_baixa, "
                       ":DATA,"),
        QStringLiteral("   :valor_bruto, :valor_liquido, :acrescimo1, :acrescimo2, :desconto1, "
                       ":desconto2,"),
        QStringLiteral("   :conta_acrescimo1, :conta_acrescimo2, :conta_desconto1, "
                       ":conta_desconto2)"),
    });
    Upd_Titulo_Aberto->setModifySQL({
        QStringLiteral("UPDATE /*PRG # 7155*/ DORVA_FIN.PAGAMENTO_FATURA"),
        QStringLiteral("   SET conta_acrescimo1 = :conta_acrescimo1,"),
        QStringLiteral("       conta_acrescimo2 = :conta_acrescimo2,"),
        QStringLiteral("       conta_desconto1 = :conta_desconto1,"),
        QStringLiteral("       conta_desconto2 = :conta_desconto2"),
        QStringLiteral(" WHERE id_pagamento_fatura = :OLD_id_pagamento_fatura"),
    });
    Upd_Titulo_Aberto->setDeleteSQL({
        QStringLiteral("DELETE /*PRG # 7155*/ FROM DORVA_FIN.PAGAMENTO_FATURA"),
        QStringLiteral(" WHERE id_pagamento_fatura = :OLD_id_pagamento_fatura"),
    });
    Q_Titulo->setUpdateObject(Upd_Titulo_Aberto);
    Q_Titulo->afterInsert = [this](plat::Query &q) { Q_TituloAfterInsert(q); };
    Q_Titulo->beforePost = [this](plat::Query &q) { Q_TituloBeforePost(q); };
    Q_Titulo->beforeDelete = [this](plat::Query &q) { Q_TituloBeforeDelete(q); };
    DS_Titulo = new plat::DataSource(Q_Titulo, this);
    DS_Titulo->setObjectName(QStringLiteral("DS_Titulo"));

    Q_Total = query("Q_Total");
    Q_Total->sql() = QStringList{
        QStringLiteral("SELECT /*PRG # 7155*/ SUM(r.valor_liquido) AS valor_total"),
        QStringLiteral("  FROM dorva_fin.pagamento_fatura r, dorva_fin.credito_pagar_identificado "
                       "ci"),
        QStringLiteral(" WHERE ci.id_pagamento_fatura = r.id_pagamento_fatura"),
        QStringLiteral("   AND ci.id_credito_pagar = :id_credito_pagar"),
    };
    Q_Total->afterOpen = [this](plat::Query &q) { Q_TotalAfterOpen(q); };
    DS_Total = new plat::DataSource(Q_Total, this);
    DS_Total->setObjectName(QStringLiteral("DS_Total"));

    Q_Parametros = query("Q_Parametros");
    QStringList parametros{QStringLiteral("SELECT /*PRG # 7155*/ P.CODIGO_EMPRESA,")};
    for (const char *flag : {"PAG_ACRESCIMO1_OUTROS",         "PAG_ACRESCIMO2_OUTROS",
                             "PAG_ACRESCIMO1_MULTA",          "PAG_ACRESCIMO2_MULTA",
                             "PAG_ACRESCIMO1_MORA",           "PAG_ACRESCIMO2_MORA",
                             "PAG_DESCONTO1_ABATIMENTO",      "PAG_DESCONTO2_ABATIMENTO",
                             "PAG_DESCONTO1_DESCONTO_ATE",    "PAG_DESCONTO2_DESCONTO_ATE",
                             "PAG_DESCONTO1_DESCONTO_DIARIO", "PAG_DESCONTO2_DESCONTO_DIARIO",
                             "PAG_ACRESCIMO1_PERMITE_CONTA",  "PAG_ACRESCIMO2_PERMITE_CONTA",
                             "PAG_DESCONTO1_PERMITE_CONTA",   "PAG_DESCONTO2_PERMITE_CONTA",
                             "PAG_ACRESCIMO1_PERMITE_VALOR",  "PAG_ACRESCIMO2_PERMITE_VALOR",
                             "PAG_DESCONTO1_PERMITE_VALOR",   "PAG_DESCONTO2_PERMITE_VALOR"})
        parametros << QStringLiteral("       P.") + QLatin1String(flag) + u',';
    parametros << QStringLiteral("       A1.CONTA AS PAG_ACRESCIMO1, A2.CONTA AS PAG_ACRESCIMO2,")
               << QStringLiteral("       D1.CONTA AS PAG_DESCONTO1, D2.CONTA AS PAG_DESCONTO2")
               << QStringLiteral("  FROM DORVA_FIN.PARAMETROS P")
               << QStringLiteral("  LEFT JOIN DORVA_FIS.CONTA_CONTABIL A1 ON "
                                 "A1.CODIGO_CONTA_CONTABIL = P.PAG_ACRESCIMO1")
               << QStringLiteral("  LEFT JOIN DORVA_FIS.CONTA_CONTABIL A2 ON "
                                 "A2.CODIGO_CONTA_CONTABIL = P.PAG_ACRESCIMO2")
               << QStringLiteral("  LEFT JOIN DORVA_FIS.CONTA_CONTABIL D1 ON "
                                 "D1.CODIGO_CONTA_CONTABIL = P.PAG_DESCONTO1")
               << QStringLiteral("  LEFT JOIN DORVA_FIS.CONTA_CONTABIL D2 ON "
                                 "D2.CODIGO_CONTA_CONTABIL = P.PAG_DESCONTO2")
               << QStringLiteral(" WHERE P.CODIGO_EMPRESA = CAST(:codigo_empresa AS NUMERIC)");
    Q_Parametros->sql() = parametros;

    // Every occurrence of data_base is the credit's date.
    Q_Titulo_Selecionado = query("Q_Titulo_Selecionado");
    // Whole days between two calendar dates (the product's DATE here is a
    // date and time, so the difference is taken between pg_catalog dates).
    const QString atraso = QStringLiteral(
        "NVL(CAST(TRUNC(SYSDATE) AS pg_catalog.date) -"
        " (CAST(TRUNC(v.data_vencimento_original) AS pg_catalog.date) +"
        " CASE WHEN TO_CHAR(SYSDATE, 'D') = '2' THEN"
        " CASE TO_CHAR(v.data_vencimento_original, 'D') WHEN '7' THEN 2 WHEN '1' THEN 1 ELSE 0"
        " END ELSE 0 END), 0)");
    const QString emMoeda =
        QStringLiteral("CASE WHEN c.moeda_estrangeira1 IS NULL THEN 1 ELSE 0 END");
    Q_Titulo_Selecionado->sql() =
        plat::dialect::withSysdate(
            QStringList{
                QStringLiteral("SELECT /*PRG # 7155*/ x.sequencial_titulo_pagar, x.data_desconto, "
                               "x.valor,"),
                QStringLiteral("       x.codigo_especie, x.numero_titulo, x.data_vencimento,"),
                QStringLiteral("       x.data_vencimento_original, x.data_base, x.data_dia,"),
                QStringLiteral("       x.valor_aberto, x.valor_aberto_dia, x.dias_atraso,"),
                QStringLiteral("       x.despesas * x.valor_indice AS despesas,"),
                QStringLiteral("       NVL(x.valor_juros, 0) * x.valor_indice AS valor_juros,"),
                QStringLiteral("       x.multa * x.valor_indice AS multa,"),
                QStringLiteral("       x.dias_atraso * x.mora_diaria * x.valor_indice AS "
                               "valor_mora,"),
                QStringLiteral("       NVL(x.abatimento, 0) * x.valor_indice AS abatimento,"),
                QStringLiteral("       x.desconto, x.tipo_desconto,"),
                QStringLiteral("       NVL(x.desconto_diario, 0) * x.valor_indice AS "
                               "desconto_diario"),
                QStringLiteral("  FROM (SELECT v.sequencial_titulo_pagar, v.data_desconto, "
                               "v.valor,"),
                QStringLiteral("               e.codigo_especie, v.numero_titulo, "
                               "v.data_vencimento,"),
                QStringLiteral("               v.data_vencimento_original,"),
                QStringLiteral("               CAST(:data_base AS TIMESTAMP(0)) AS data_base,"),
                QStringLiteral("               TRUNC(SYSDATE) AS data_dia,"),
                QStringLiteral("               v.despesas, v.valor_juros, v.multa, v.mora_diaria,"),
                QStringLiteral("               v.abatimento, v.desconto, v.tipo_desconto, "
                               "v.desconto_diario,"),
                QStringLiteral("               CASE WHEN v.codigo_indice IN (c.moeda_nacional, "
                               "NVL(c.moeda_estrangeira1, 0))"),
                QStringLiteral("                    THEN 1 ELSE "
                               "DORVA_FIN.VALOR_INDICE(v.codigo_indice, CAST(:data_base AS "
                               "TIMESTAMP(0)))"),
                QStringLiteral("               END AS valor_indice,"),
                QStringLiteral("               PKG_TITULO_PAGAR.VALOR_ABERTO(v.sequencial_titulo_"
                               "pagar, CAST(:data_base AS TIMESTAMP(0)),") +
                    emMoeda + QStringLiteral(") AS valor_aberto,"),
                QStringLiteral("               PKG_TITULO_PAGAR.VALOR_ABERTO(v.sequencial_titulo_"
                               "pagar, TRUNC(SYSDATE),") +
                    emMoeda + QStringLiteral(") AS valor_aberto_dia,"),
                QStringLiteral("               ") + atraso + QStringLiteral(" AS dias_atraso"),
                QStringLiteral("          FROM DORVA_FIN.TITULO_PAGAR v, DORVA_FIN.ESPECIE_TITULO "
                               "e, DORVA.CONFIG_DORVA c"),
                QStringLiteral("         WHERE e.sequencial_especie_titulo = "
                               "v.sequencial_especie_titulo"),
                QStringLiteral("           AND v.sequencial_titulo_pagar = "
                               "CAST(:sequencial_titulo_pagar AS NUMERIC)) x"),
            }
                .join(u'\n'))
            .split(u'\n');

    Q_ValidaConta = query("Q_ValidaConta");
    Q_ValidaConta->sql() = QStringList{
        QStringLiteral("SELECT /*PRG # 7155*/ c.codigo_conta_contabil,"),
        QStringLiteral("       PKG_CONTA_CONTABIL.POSSUI_FILHOS(c.codigo_conta_contabil) "
                       "AS possui_filhos"),
        QStringLiteral("  FROM DORVA_FIS.CONTA_CONTABIL c"),
        QStringLiteral(" WHERE c.conta = CAST(:numero_conta AS NUMERIC)"),
        QStringLiteral("   AND ") +
            CondicaoEmpresaConta(QStringLiteral("c"), QStringLiteral("codigo_empresa")),
    };
}

void TF_IdentificacaoCreditoPagarDetalhe::buildControls() {
    QWidget *area = clientArea();
    plat::DataSource *credito = Lista ? Lista->DS_Credito : nullptr;

    auto rotulo = [area](const char *name, const QString &text) {
        auto *l = new QLabel(text, area);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto texto = [&](const char *name, const char *field, bool valor = false) {
        auto *t = new plat::DBText(area);
        t->setObjectName(QLatin1String(name));
        t->setDataField(QLatin1String(field));
        t->setDataSource(credito);
        if (valor) {
            mostraValor(t);
            t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        t->setFrameShape(QFrame::StyledPanel);
        return t;
    };
    auto *cabecalho = new QGridLayout;
    auto par = [&](int row, int column, const char *name, const QString &caption,
                   QList<QWidget *> ws) {
        cabecalho->addWidget(rotulo(name, caption), row, column);
        auto *box = new QHBoxLayout;
        for (QWidget *w : ws)
            box->addWidget(w, w == ws.last() ? 1 : 0);
        cabecalho->addLayout(box, row, column + 1);
    };
    plat::DBText *data = texto("DBText1", "DATA");
    plat::DBText *codigoFornecedor = texto("DBText2", "CODIGO_FORNECEDOR");
    plat::DBText *razao = texto("DBText3", "RAZAO_SOCIAL_FORNECEDOR");
    plat::DBText *documento = texto("DBText4", "DOCUMENTO");
    plat::DBText *tipo = texto("DBText5", "CODIGO_TIPO_BAIXA");
    plat::DBText *descricaoTipo = texto("DBText6", "DESCRICAO_TIPO_BAIXA");
    plat::DBText *moeda1 = texto("DBText7", "CIFRA_INDICE");
    plat::DBText *valor = texto("DBText8", "VALOR", true);
    plat::DBText *moeda2 = texto("DBText9", "CIFRA_INDICE");
    plat::DBText *pendente = texto("DBText10", "VALOR_PENDENTE", true);
    const QFontMetrics metrics = fontMetrics();
    data->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
    for (plat::DBText *codigo : {codigoFornecedor, tipo, documento})
        codigo->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("0000000000")) + 12);
    for (plat::DBText *m : {moeda1, moeda2})
        m->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("US$$")) + 12);
    for (plat::DBText *v : {valor, pendente})
        v->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("000.000.000,00")) + 12);
    razao->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('M')) * 26);
    par(0, 0, "Label1", QStringLiteral("Data"), {data});
    par(0, 2, "Label2", QStringLiteral("Fornecedor"), {codigoFornecedor, razao});
    par(1, 0, "Label3", QStringLiteral("Documento"), {documento});
    par(1, 2, "Label4", QStringLiteral("Tipo Baixa"), {tipo, descricaoTipo});
    par(2, 0, "Label5", QStringLiteral("Valor"), {moeda1, valor});
    par(2, 2, "Label6", QStringLiteral("Valor Pendente"), {moeda2, pendente});
    cabecalho->setColumnStretch(3, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Títulos"), area);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *criterio = new QLabel(QStringLiteral("&Critério"), GroupBox1);
    criterio->setObjectName(QStringLiteral("Label7"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Chave"), QStringLiteral("Número Título"),
                         QStringLiteral("Código Barras")});
    criterio->setBuddy(ComboBox1);
    edPesquisa = new QLineEdit(GroupBox1);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    edPesquisa->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('0')) * 24);
    b_titulos = new plat::ToolButton(GroupBox1, QStringLiteral("b_titulos"), QString(),
                                     QStringLiteral("Pesquisa títulos"));
    b_titulos->setGlyph(plat::glyph(plat::Glyph::Find));
    b_baixar = new plat::Button(GroupBox1, QStringLiteral("b_baixar"), QStringLiteral("&Baixar"));
    b_baixardetalhe = new plat::Button(GroupBox1, QStringLiteral("b_baixardetalhe"),
                                       QStringLiteral("Baixar(&Detalhes)"));
    b_baixar->setEnabled(false);
    b_baixardetalhe->setEnabled(false);

    DBGrid1 = new plat::DBGrid(GroupBox1, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(Q_Titulo);
    DBGrid1->setReadOnly(true);
    const struct {
        const char *field;
        const char *caption;
        bool valor;
    } columns[] = {{"SEQUENCIAL_TITULO_PAGAR", "Chave", false}, {"NUMERO_TITULO", "Título", false},
                   {"CODIGO_ESPECIE", "Espécie", false},        {"VALOR_BRUTO", "Bruto", true},
                   {"ACRESCIMOS", "Acréscimos", true},          {"DESCONTOS", "Descontos", true},
                   {"VALOR_LIQUIDO", "Líquido", true}};
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        plat::GridColumn *column = DBGrid1->createColumn(QStringLiteral("DBGrid1") + field, field,
                                                         QString::fromUtf8(c.caption));
        if (c.valor) {
            column->setDisplayFormat(FormatoValorDetalhe);
            column->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    b_modifica =
        new plat::Button(GroupBox1, QStringLiteral("b_modifica"), QStringLiteral("Modifica"));
    b_exclui = new plat::Button(GroupBox1, QStringLiteral("b_exclui"), QStringLiteral("Exclui"));
    auto *total = new QLabel(QStringLiteral("Total"), GroupBox1);
    total->setObjectName(QStringLiteral("Label8"));
    DBTextTotal = new plat::DBText(GroupBox1);
    DBTextTotal->setObjectName(QStringLiteral("DBTextTotal"));
    DBTextTotal->setDataField(QStringLiteral("VALOR_TOTAL"));
    DBTextTotal->setDataSource(DS_Total);
    DBTextTotal->setFrameShape(QFrame::StyledPanel);
    DBTextTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBTextTotal->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("000.000.000,00")) + 12);
    mostraValor(DBTextTotal);

    auto *pesquisa = new QHBoxLayout;
    pesquisa->addWidget(criterio);
    pesquisa->addWidget(ComboBox1);
    pesquisa->addWidget(edPesquisa, 1);
    pesquisa->addWidget(b_titulos);
    pesquisa->addWidget(b_baixar);
    pesquisa->addWidget(b_baixardetalhe);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(b_modifica);
    rodape->addWidget(b_exclui);
    rodape->addStretch(1);
    rodape->addWidget(total);
    rodape->addWidget(DBTextTotal);
    auto *titulos = new QVBoxLayout(GroupBox1);
    titulos->addLayout(pesquisa);
    titulos->addWidget(DBGrid1, 1);
    titulos->addLayout(rodape);

    auto *layout = new QVBoxLayout(area);
    layout->addLayout(cabecalho);
    layout->addWidget(GroupBox1, 1);

    PopupMenu2->attachTo(edPesquisa);

    connect(edPesquisa, &QLineEdit::textChanged, this, [this] { edPesquisaChange(); });
    b_titulos->OnClick = [this](QObject *sender) { b_titulosClick(sender); };
    b_baixar->OnClick = [this](QObject *sender) { b_baixarClick(sender); };
    b_baixardetalhe->OnClick = [this](QObject *sender) { b_baixardetalheClick(sender); };
    b_modifica->OnClick = [this](QObject *sender) { b_modificaClick(sender); };
    b_exclui->OnClick = [this](QObject *sender) { b_excluiClick(sender); };
    Modifica1->OnClick = [this](QObject *) {
        if (b_modifica->isEnabled())
            b_modifica->click();
    };
    Exclui1->OnClick = [this](QObject *) {
        if (b_exclui->isEnabled())
            b_exclui->click();
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (b_modifica->isEnabled())
            b_modifica->click();
    });
    setClientSize(760, 520);
}

void TF_IdentificacaoCreditoPagarDetalhe::buildTranslator() {
    plat::Translator &t = *siLang_F_DetailGrid2;
    t.addProperty(QString(), "windowTitle",
                  {QStringLiteral("Detalhes Crédito Fornecedor"),
                   QStringLiteral("Detalles Crédito Proveedor"),
                   QStringLiteral("Supplier Credit Details")});
    const QList<QStringList> captions = {
        {"Label1", "Data", "Fecha", "Date"},
        {"Label2", "Fornecedor", "Proveedor", "Supplier"},
        {"Label3", "Documento", "Documento", "Document"},
        {"Label4", "Tipo Baixa", "Tipo Baja", "Settlement"},
        {"Label5", "Valor", "Valor", "Value"},
        {"Label6", "Valor Pendente", "Valor Pendiente", "Pending Value"},
        {"Label7", "&Critério", "&Criterio", "&Criterion"},
        {"Label8", "Total", "Total", "Total"},
        {"b_baixar", "&Baixar", "&Bajar", "&Settle"},
        {"b_baixardetalhe", "Baixar(&Detalhes)", "Bajar(&Detalles)", "Settle (&Details)"},
        {"b_modifica", "Modifica", "Modifica", "Change"},
        {"b_exclui", "Exclui", "Borra", "Delete"},
    };
    for (const QStringList &c : captions)
        t.addCaption(c.first(), c.mid(1));
    t.addProperty(QStringLiteral("GroupBox1"), "title",
                  {QStringLiteral("Títulos"), QStringLiteral("Títulos"), QStringLiteral("Bills")});
    t.apply();
}

void TF_IdentificacaoCreditoPagarDetalhe::FormCreate(QObject *sender) {
    TF_DetailGrid2::FormCreate(sender);
    F_IdentificacaoCreditoPagarDetalheTitulo =
        plat::createForm<TF_IdentificacaoCreditoPagarDetalheTitulo>(this);
    OnDestroy = [this](QObject *s) { FormDestroy(s); };
}

void TF_IdentificacaoCreditoPagarDetalhe::FormDestroy(QObject *) {
    if (F_IdentificacaoCreditoPagarDetalheTitulo) {
        auto *titulo = F_IdentificacaoCreditoPagarDetalheTitulo;
        F_IdentificacaoCreditoPagarDetalheTitulo = nullptr;
        titulo->free();
    }
}

plat::Query &TF_IdentificacaoCreditoPagarDetalhe::Credito() const {
    if (MainTable)
        return *MainTable;
    if (!Lista)
        throw plat::Error(QStringLiteral("No credit list"));
    return *Lista->Q_Credito;
}

void TF_IdentificacaoCreditoPagarDetalhe::FormShow(QObject *sender) {
    FirstTabField = edPesquisa;
    // A viewer however it is opened: for a look, without the update right,
    // or with its controls locked by the caller.
    m_visualizando = m_consulta || NO_Update || edPesquisa->isReadOnly() ||
                     !edPesquisa->isEnabled() || !GroupBox1->isEnabled();
    TF_DetailGrid2::FormShow(sender);
    if (Lista)
        MainTable = Lista->Q_Credito;
    ComboBox1->setCurrentIndex(0);
    limpaPesquisa();
    for (QWidget *w : std::initializer_list<QWidget *>{b_titulos, b_modifica, b_exclui})
        w->setEnabled(!m_visualizando);
    Modifica1->setEnabled(!m_visualizando);
    Exclui1->setEnabled(!m_visualizando);
    abreTitulos();
}

void TF_IdentificacaoCreditoPagarDetalhe::abreTitulos() {
    const QVariant id = valorParametro(Credito().fieldByName(QStringLiteral("ID_CREDITO_PAGAR")));
    Q_Titulo->close();
    Q_Titulo->paramByName(QStringLiteral("id_credito_pagar")).setValue(id);
    Q_Titulo->open();
    Q_Total->close();
    Q_Total->paramByName(QStringLiteral("id_credito_pagar")).setValue(id);
    Q_Total->open();
}

void TF_IdentificacaoCreditoPagarDetalhe::VisualizaCredito() {
    if (!Lista)
        return;
    m_consulta = true;
    struct Volta {
        TF_IdentificacaoCreditoPagarDetalhe *form;
        ~Volta() {
            HabilitaControles(form->clientArea(), true);
            form->m_consulta = false;
            form->m_visualizando = false;
        }
    } volta{this};
    HabilitaControles(clientArea(), false);
    ConsultaRegistro(*Lista->Q_Credito);
}

void TF_IdentificacaoCreditoPagarDetalhe::limpaPesquisa() {
    edPesquisa->clear();
    edPesquisaChange();
    if (edPesquisa->isEnabled() && edPesquisa->isVisible())
        edPesquisa->setFocus();
}

void TF_IdentificacaoCreditoPagarDetalhe::edPesquisaChange() {
    const bool texto = !edPesquisa->text().isEmpty() && !m_visualizando;
    b_baixar->setEnabled(texto);
    b_baixardetalhe->setEnabled(texto);
}

bool TF_IdentificacaoCreditoPagarDetalhe::FormKeyPress(QObject *sender, QKeyEvent *key) {
    if (activeControl() == edPesquisa && key->modifiers() == Qt::NoModifier) {
        // F3 looks for a title; Enter writes the title off (nothing is
        // written merely because the focus leaves the text).
        if (key->key() == Qt::Key_F3) {
            plat::guarded(this, [&] { b_titulosClick(edPesquisa); });
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (b_baixar->isEnabled())
                plat::guarded(this, [&] { b_baixarClick(edPesquisa); });
            return true;
        }
    }
    return TF_DetailGrid2::FormKeyPress(sender, key);
}

void TF_IdentificacaoCreditoPagarDetalhe::b_titulosClick(QObject *) {
    if (m_visualizando)
        return;
    edPesquisa->setFocus();
    const QString sql = QStringLiteral(
        " SELECT /*PRG # 7155*/ t.sequencial_titulo_pagar \"Chave\","
        " t.numero_titulo \"Número Título\", t.numero_titulo_banco \"Número Título Banco\","
        " t.valor \"Valor\","
        " PKG_TITULO_PAGAR.VALOR_ABERTO(t.sequencial_titulo_pagar) \"Valor Aberto\","
        " t.data_emissao \"Data Emissão\", t.data_vencimento \"Data Vencimento\","
        " t.data_vencimento_original \"Vencimento Original\""
        " FROM DORVA_FIN.TITULO_PAGAR t"
        " WHERE t.data_baixa IS NULL"
        " AND t.codigo_fornecedor = CAST(:codigo_fornecedor AS NUMERIC)"
        " AND t.codigo_indice = CAST(:codigo_indice AS NUMERIC)"
        " AND t.codigo_empresa_local = CAST(:codigo_empresa_local AS NUMERIC)");
    plat::Query &credito = Credito();
    // The dialog's own text keeps the values of the names it repeats.
    plat::Query &dialogo = *F_PesquisaGlobal2->Query;
    dialogo.close();
    dialogo.setSql(sql);
    dialogo.paramByName(QStringLiteral("codigo_fornecedor"))
        .setValue(valorParametro(credito.fieldByName(QStringLiteral("CODIGO_FORNECEDOR"))));
    dialogo.paramByName(QStringLiteral("codigo_indice"))
        .setValue(valorParametro(credito.fieldByName(QStringLiteral("CODIGO_INDICE"))));
    dialogo.paramByName(QStringLiteral("codigo_empresa_local"))
        .setValue(valorParametro(credito.fieldByName(QStringLiteral("CODIGO_EMPRESA"))));
    const QVariant escolhido =
        F_PesquisaGlobal2->Open(sql, ComboBox1->currentIndex() + 1, 2, 1, pgWordSearch);
    if (escolhido.isNull()) {
        edPesquisa->clear();
        return;
    }
    const bool numero = escolhido.typeId() == QMetaType::Double;
    edPesquisa->setText(numero ? QString::number(qint64(std::llround(escolhido.toDouble())))
                               : escolhido.toString());
}

void TF_IdentificacaoCreditoPagarDetalhe::gravaCredito() {
    plat::Query &credito = Credito();
    if (!credito.isEditing())
        return;
    Grava();
    Altera();
}

void TF_IdentificacaoCreditoPagarDetalhe::b_baixarClick(QObject *) {
    if (m_visualizando || edPesquisa->text().isEmpty())
        return;
    gravaCredito();
    TF_IdentificacaoCreditoPagarDetalheTitulo &dialogo = *F_IdentificacaoCreditoPagarDetalheTitulo;
    const BaixaEmCurso baixa(dialogo, 1);
    Q_Titulo->insert();
    dialogo.MainTable = Q_Titulo;
    try {
        // Validated, written and linked to the credit in one transaction.
        dialogo.Grava();
    } catch (...) {
        // Nothing of a refused write-off stays behind.
        if (Q_Titulo->isEditing())
            Q_Titulo->cancel();
        Q_Titulo->cancelUpdates();
        throw;
    }
    AtualizaTotal();
    AtualizaDataIdentificacao();
    limpaPesquisa();
}

void TF_IdentificacaoCreditoPagarDetalhe::b_baixardetalheClick(QObject *) {
    if (m_visualizando || edPesquisa->text().isEmpty())
        return;
    gravaCredito();
    TF_IdentificacaoCreditoPagarDetalheTitulo &dialogo = *F_IdentificacaoCreditoPagarDetalheTitulo;
    dialogo.ValoresEditaveis(true);
    const BaixaEmCurso baixa(dialogo, 0);
    try {
        dialogo.NovoRegistro(*Q_Titulo);
    } catch (...) {
        Q_Titulo->cancelUpdates();
        throw;
    }
    // A payment left unsaved goes with the dialog.
    if (Q_Titulo->isEditing())
        Q_Titulo->cancel();
    Q_Titulo->cancelUpdates();
    AtualizaTotal();
    AtualizaDataIdentificacao();
    limpaPesquisa();
}

void TF_IdentificacaoCreditoPagarDetalhe::b_modificaClick(QObject *) {
    if (m_visualizando || !Q_Titulo->isActive() || Q_Titulo->isEmpty())
        return;
    TF_IdentificacaoCreditoPagarDetalheTitulo &dialogo = *F_IdentificacaoCreditoPagarDetalheTitulo;
    dialogo.ValoresEditaveis(false);
    dialogo.Tag = 1;
    dialogo.NovoPagamento = false;
    dialogo.AlteraRegistro(*Q_Titulo);
    Q_Titulo->cancelUpdates();
    AtualizaTotal();
    AtualizaDataIdentificacao();
}

void TF_IdentificacaoCreditoPagarDetalhe::b_excluiClick(QObject *) {
    if (m_visualizando || !Q_Titulo->isActive() || Q_Titulo->isEmpty())
        return;
    F_IdentificacaoCreditoPagarDetalheTitulo->NovoPagamento = false;
    F_IdentificacaoCreditoPagarDetalheTitulo->ExcluiRegistro(*Q_Titulo);
    AtualizaTotal();
    AtualizaDataIdentificacao();
}

void TF_IdentificacaoCreditoPagarDetalhe::Q_TituloBeforeDelete(plat::Query &query) {
    query.database()->execute(
        QStringLiteral("DELETE /*PRG # 7155*/ FROM dorva_fin.credito_pagar_identificado"
                       " WHERE id_pagamento_fatura = CAST(:id_pagamento_fatura AS NUMERIC)"),
        {{QStringLiteral("id_pagamento_fatura"),
          valorParametro(query.fieldByName(QStringLiteral("ID_PAGAMENTO_FATURA")))}});
}

void TF_IdentificacaoCreditoPagarDetalhe::Q_TotalAfterOpen(plat::Query &) {
    DBTextTotal->dataLink().reset();
}

void TF_IdentificacaoCreditoPagarDetalhe::AtualizaTotal() {
    plat::Query &credito = Credito();
    Q_Total->close();
    Q_Total->paramByName(QStringLiteral("id_credito_pagar"))
        .setValue(valorParametro(credito.fieldByName(QStringLiteral("ID_CREDITO_PAGAR"))));
    Q_Total->open();
    if (credito.isEmpty())
        return;
    const double pendente = valorDe(credito.fieldByName(QStringLiteral("VALOR"))) -
                            valorDe(Q_Total->fieldByName(QStringLiteral("VALOR_TOTAL")));
    // Shown in the list only: the row keeps no change to ask about.
    const bool editando = credito.isEditing();
    if (!editando)
        credito.edit();
    credito.fieldByName(QStringLiteral("VALOR_PENDENTE")).setValue(pendente);
    credito.post();
    credito.applyUpdates();
    credito.commitUpdates();
    if (editando)
        credito.edit();
}

void TF_IdentificacaoCreditoPagarDetalhe::AtualizaDataIdentificacao() {
    plat::Query &credito = Credito();
    const plat::Field &total = Q_Total->fieldByName(QStringLiteral("VALOR_TOTAL"));
    const QString textoTotal =
        total.isNull() ? QString()
                       : plat::DisplayFormat::formatNumber(total.asFloat(), FormatoValorDetalhe);
    const QString textoValor = plat::DisplayFormat::formatNumber(
        valorDe(credito.fieldByName(QStringLiteral("VALOR"))), FormatoValorDetalhe);
    const QString stamp =
        textoTotal == textoValor
            ? plat::dialect::withSysdate(
                  QStringLiteral("UPDATE /*PRG # 7155*/ DORVA_FIN.CREDITO_PAGAR SET "
                                 "DATA_IDENTIFICACAO = TRUNC(SYSDATE), USUARIO_IDENTIFICACAO = ") +
                  plat::dialect::user)
            : QStringLiteral("UPDATE /*PRG # 7155*/ DORVA_FIN.CREDITO_PAGAR SET "
                             "DATA_IDENTIFICACAO = NULL, USUARIO_IDENTIFICACAO = NULL");
    credito.database()->execute(
        stamp + QStringLiteral(" WHERE ID_CREDITO_PAGAR = CAST(:id_credito_pagar AS NUMERIC)"),
        {{QStringLiteral("id_credito_pagar"),
          valorParametro(credito.fieldByName(QStringLiteral("ID_CREDITO_PAGAR")))}});
}

void TF_IdentificacaoCreditoPagarDetalhe::FormClose(QObject *sender, plat::CloseAction &action) {
    TF_DetailGrid2::FormClose(sender, action);
    if (action == plat::CloseAction::None)
        return;
    AtualizaTotal();
    if (m_visualizando)
        return;
    const double total = valorDe(Q_Total->fieldByName(QStringLiteral("VALOR_TOTAL")));
    const double valor = valorDe(Credito().fieldByName(QStringLiteral("VALOR")));
    if (std::round(total * 100) > std::round(valor * 100)) {
        plat::showError(QStringLiteral(
            "ATENÇÃO: O Total líquido dos títulos, ultrapassa o valor do crédito !"));
        action = plat::CloseAction::None;
    }
}

void TF_IdentificacaoCreditoPagarDetalhe::recusa(plat::Query &query, const QString &mensagem) {
    if (query.isEditing())
        query.cancel();
    plat::showError(mensagem);
    limpaPesquisa();
    plat::abort();
}

void TF_IdentificacaoCreditoPagarDetalhe::AbreParametros() {
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(valorParametro(Credito().fieldByName(QStringLiteral("CODIGO_EMPRESA"))));
    Q_Parametros->open();
}

void TF_IdentificacaoCreditoPagarDetalhe::Q_TituloAfterInsert(plat::Query &query) {
    plat::Query &credito = Credito();
    const QString texto = edPesquisa->text().trimmed();
    const QVariant empresa = valorParametro(credito.fieldByName(QStringLiteral("CODIGO_EMPRESA")));
    const QVariant indice = valorParametro(credito.fieldByName(QStringLiteral("CODIGO_INDICE")));
    const QVariant fornecedor =
        valorParametro(credito.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")));

    // 1. The title the criterion names, open, of the credit's company.
    QString condicao;
    QVariant chave;
    switch (ComboBox1->currentIndex()) {
    case 0: {
        bool numero = false;
        const qlonglong valor = texto.toLongLong(&numero);
        // A key that is no number names no title.
        if (!numero)
            recusa(query, QStringLiteral("Título pagar inexistente nesta empresa!"));
        condicao = QStringLiteral("sequencial_titulo_pagar = CAST(:chave AS NUMERIC)");
        chave = valor;
        break;
    }
    case 1:
        condicao = QStringLiteral("numero_titulo = :chave");
        chave = texto;
        break;
    default:
        condicao = QStringLiteral("numero_titulo_banco = :chave");
        chave = texto;
        break;
    }
    auto titulos = NovaConsulta({
        QStringLiteral("SELECT /*PRG # 7155*/ sequencial_titulo_pagar, codigo_indice, "
                       "codigo_fornecedor"),
        QStringLiteral("  FROM DORVA_FIN.TITULO_PAGAR"),
        QStringLiteral(" WHERE data_baixa IS NULL"),
        QStringLiteral("   AND codigo_empresa_local = CAST(:codigo_empresa_local AS NUMERIC)"),
        QStringLiteral("   AND codigo_empresa IN (SELECT codigo_empresa FROM "
                       "DORVA.EMPRESAS_PERMITIDAS)"),
        QStringLiteral("   AND ") + condicao,
        QStringLiteral(" ORDER BY sequencial_titulo_pagar"),
    });
    titulos->paramByName(QStringLiteral("codigo_empresa_local")).setValue(empresa);
    titulos->paramByName(QStringLiteral("chave")).setValue(chave);
    titulos->open();

    // 2. Of the credit's supplier and currency, and only one.
    const auto igual = [](const plat::Field &field, const QVariant &value) {
        return !field.isNull() && !value.isNull() && field.asFloat() == value.toDouble();
    };
    QVariant sequencial;
    int doCredito = 0;
    bool doFornecedor = false;
    for (titulos->first(); !titulos->eof(); titulos->next()) {
        const bool mesmoFornecedor =
            igual(titulos->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")), fornecedor);
        const bool mesmaMoeda =
            igual(titulos->fieldByName(QStringLiteral("CODIGO_INDICE")), indice);
        doFornecedor = doFornecedor || mesmoFornecedor;
        if (mesmoFornecedor && mesmaMoeda) {
            ++doCredito;
            sequencial = titulos->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
        }
    }
    if (titulos->isEmpty())
        recusa(query, QStringLiteral("Título pagar inexistente nesta empresa!"));
    if (doCredito > 1)
        recusa(query, QStringLiteral("Mais de um título pagar atende a este critério! "
                                     "Informe a chave do título."));
    if (doCredito == 0) {
        titulos->first();
        const bool moedaDiferente =
            doFornecedor || !igual(titulos->fieldByName(QStringLiteral("CODIGO_INDICE")), indice);
        recusa(query, moedaDiferente
                          ? QStringLiteral("Título pagar de moeda diferente do crédito !")
                          : QStringLiteral("Este título não pertence ao fornecedor do crédito !"));
    }

    // 3. Its figures at the credit's date.
    plat::Query &figuras = *Q_Titulo_Selecionado;
    figuras.close();
    figuras.paramByName(QStringLiteral("sequencial_titulo_pagar")).setValue(sequencial);
    figuras.paramByName(QStringLiteral("data_base"))
        .setValue(valorParametro(credito.fieldByName(QStringLiteral("DATA"))));
    figuras.open();

    // 4. The finance parameters of the credit's company.
    AbreParametros();
    if (Q_Parametros->isEmpty()) {
        if (query.isEditing())
            query.cancel();
        plat::showError(QStringLiteral("Parâmetros Financeiros inexistente nesta empresa!"));
        plat::abort();
    }

    // 5. The payment, as the parameters propose it.
    const auto flag = [this](const char *name) {
        const plat::Field &f = Q_Parametros->fieldByName(QLatin1String(name));
        return !f.isNull() && f.asInteger() == 1;
    };
    const auto figura = [&figuras](const char *name) {
        return valorDe(figuras.fieldByName(QLatin1String(name)));
    };
    const auto set = [&query](const char *name, const QVariant &value) {
        query.fieldByName(QLatin1String(name)).setValue(value);
    };
    const double bruto = figura("VALOR_ABERTO");
    double acrescimo1 = 0, acrescimo2 = 0, desconto1 = 0, desconto2 = 0;
    const double outros = figura("DESPESAS") + figura("VALOR_JUROS");
    if (figura("DESPESAS") != 0 || figura("VALOR_JUROS") != 0) {
        if (flag("PAG_ACRESCIMO1_OUTROS"))
            acrescimo1 += outros;
        if (flag("PAG_ACRESCIMO2_OUTROS"))
            acrescimo2 += outros;
    }
    if (figura("DIAS_ATRASO") > 0) {
        if (flag("PAG_ACRESCIMO1_MULTA"))
            acrescimo1 += figura("MULTA");
        if (flag("PAG_ACRESCIMO1_MORA"))
            acrescimo1 += figura("VALOR_MORA");
        if (flag("PAG_ACRESCIMO2_MULTA"))
            acrescimo2 += figura("MULTA");
        if (flag("PAG_ACRESCIMO2_MORA"))
            acrescimo2 += figura("VALOR_MORA");
    }
    if (figura("ABATIMENTO") > 0) {
        if (flag("PAG_DESCONTO1_ABATIMENTO"))
            desconto1 += figura("ABATIMENTO");
        if (flag("PAG_DESCONTO2_ABATIMENTO"))
            desconto2 += figura("ABATIMENTO");
    }
    const QDateTime agora = DataHoraServidor();
    const plat::Field &dataDesconto = figuras.fieldByName(QStringLiteral("DATA_DESCONTO"));
    if (!dataDesconto.isNull() && agora <= dataDesconto.asDateTime()) {
        const bool percentual =
            figuras.fieldByName(QStringLiteral("TIPO_DESCONTO")).asString() == QLatin1String("P");
        const double desconto = percentual ? figura("DESCONTO") / 100 * bruto : figura("DESCONTO");
        if (flag("PAG_DESCONTO1_DESCONTO_ATE"))
            desconto1 += desconto;
        if (flag("PAG_DESCONTO2_DESCONTO_ATE"))
            desconto2 += desconto;
    }
    const plat::Field &vencimentoOriginal =
        figuras.fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL"));
    if (!vencimentoOriginal.isNull() && agora <= vencimentoOriginal.asDateTime() &&
        figura("DESCONTO_DIARIO") > 0) {
        // Every day paid early counts, its fraction too.
        const double dias = agora.secsTo(vencimentoOriginal.asDateTime()) / 86400.0;
        const double diario = dias * figura("DESCONTO_DIARIO");
        if (flag("PAG_DESCONTO1_DESCONTO_DIARIO"))
            desconto1 += diario;
        if (flag("PAG_DESCONTO2_DESCONTO_DIARIO"))
            desconto2 += diario;
    }

    set("SEQUENCIAL_TITULO_PAGAR", sequencial);
    set("VALOR_BRUTO", bruto);
    set("ACRESCIMO1", acrescimo1);
    set("ACRESCIMO2", acrescimo2);
    set("DESCONTO1", desconto1);
    set("DESCONTO2", desconto2);
    set("ACRESCIMOS", acrescimo1 + acrescimo2);
    set("DESCONTOS", desconto1 + desconto2);
    set("VALOR_LIQUIDO", bruto + acrescimo1 + acrescimo2 - desconto1 - desconto2);
    set("CODIGO_TIPO_BAIXA",
        valorParametro(credito.fieldByName(QStringLiteral("CODIGO_TIPO_BAIXA"))));
    set("DATA", valorParametro(credito.fieldByName(QStringLiteral("DATA"))));
    for (const char *name : {"CODIGO_ESPECIE", "NUMERO_TITULO", "DATA_VENCIMENTO", "VALOR_ABERTO",
                             "VALOR", "DATA_DIA", "VALOR_ABERTO_DIA", "DATA_BASE"})
        set(name, valorParametro(figuras.fieldByName(QLatin1String(name))));
    set("ID_PAGAMENTO_FATURA",
        qint64(ProximoSequencial(QStringLiteral("DORVA_FIN.SQ_PAGAMENTO_FATURA"))));

    // The parameters' accounts of the amounts proposed.
    const struct {
        double valor;
        const char *conta;
        const char *descricao;
        const char *padrao;
    } contas[] = {{acrescimo1, "CONTA_CA1", "DESCRICAO_CONTA_CA1", "PAG_ACRESCIMO1"},
                  {acrescimo2, "CONTA_CA2", "DESCRICAO_CONTA_CA2", "PAG_ACRESCIMO2"},
                  {desconto1, "CONTA_CD1", "DESCRICAO_CONTA_CD1", "PAG_DESCONTO1"},
                  {desconto2, "CONTA_CD2", "DESCRICAO_CONTA_CD2", "PAG_DESCONTO2"}};
    for (const auto &c : contas) {
        const QVariant numero =
            c.valor != 0 ? valorParametro(Q_Parametros->fieldByName(QLatin1String(c.padrao)))
                         : QVariant();
        set(c.conta, numero);
        set(c.descricao, DescricaoConta(numero));
    }
}

QVariant TF_IdentificacaoCreditoPagarDetalhe::DescricaoConta(const QVariant &numero) const {
    if (numero.isNull() || numero.toString().trimmed().isEmpty())
        return {};
    // The company is the credit's own number, read from the database.
    const qint64 empresa = qint64(valorDe(Credito().fieldByName(QStringLiteral("CODIGO_EMPRESA"))));
    return BuscaDescricao(
        QStringLiteral("DORVA_FIS.Conta_Contabil"), QStringLiteral("Descricao"),
        QStringLiteral("Conta"),
        QStringLiteral("Conta_Contabil.codigo_empresa = %1 OR Conta_Contabil.codigo_empresa IN "
                       "(SELECT f.codigo_empresa FROM dorva_fis.filial f "
                       "WHERE f.codigo_empresa_filial = %1)")
            .arg(empresa),
        numero);
}

void TF_IdentificacaoCreditoPagarDetalhe::Q_TituloBeforePost(plat::Query &query) {
    const struct {
        const char *numero;
        const char *interna;
        const char *valor;
        const char *nome;
    } pares[] = {{"CONTA_CA1", "CONTA_ACRESCIMO1", "ACRESCIMO1", "acréscimo 1"},
                 {"CONTA_CA2", "CONTA_ACRESCIMO2", "ACRESCIMO2", "acréscimo 2"},
                 {"CONTA_CD1", "CONTA_DESCONTO1", "DESCONTO1", "desconto 1"},
                 {"CONTA_CD2", "CONTA_DESCONTO2", "DESCONTO2", "desconto 2"}};
    const QVariant empresa =
        valorParametro(Credito().fieldByName(QStringLiteral("CODIGO_EMPRESA")));
    for (const auto &p : pares) {
        const plat::Field &numero = query.fieldByName(QLatin1String(p.numero));
        plat::Field &interna = query.fieldByName(QLatin1String(p.interna));
        if (numero.isNull() || numero.asFloat() == 0) {
            interna.clear();
            continue;
        }
        const QString nome = QString::fromUtf8(p.nome);
        Q_ValidaConta->close();
        Q_ValidaConta->paramByName(QStringLiteral("numero_conta")).setValue(numero.value());
        Q_ValidaConta->paramByName(QStringLiteral("codigo_empresa")).setValue(empresa);
        Q_ValidaConta->open();
        if (Q_ValidaConta->isEmpty()) {
            // An account that does not exist cannot take an amount.
            if (valorDe(query.fieldByName(QLatin1String(p.valor))) != 0) {
                plat::showError(QStringLiteral("A conta ") + nome +
                                QStringLiteral(" não existe nesta empresa !"));
                plat::abort();
            }
            interna.clear();
            continue;
        }
        if (valorDe(Q_ValidaConta->fieldByName(QStringLiteral("POSSUI_FILHOS"))) > 0) {
            plat::showError(QStringLiteral("A conta ") + nome +
                            QStringLiteral(" não é do último nível !"));
            plat::abort();
        }
        interna.setValue(
            Q_ValidaConta->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).value());
    }
    query.fieldByName(QStringLiteral("ACRESCIMOS"))
        .setValue(valorDe(query.fieldByName(QStringLiteral("ACRESCIMO1"))) +
                  valorDe(query.fieldByName(QStringLiteral("ACRESCIMO2"))));
    query.fieldByName(QStringLiteral("DESCONTOS"))
        .setValue(valorDe(query.fieldByName(QStringLiteral("DESCONTO1"))) +
                  valorDe(query.fieldByName(QStringLiteral("DESCONTO2"))));
}
