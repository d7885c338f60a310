#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

namespace plat {
class Database;
class Pipeline;
class Query;
class Report;
class ReportElement;
class ReportSubDetail;
} // namespace plat

// The printed purchase order: the approved orders of a process chosen in
// an IN-list key, each on pages of its own, with the buying company, the
// supplier, the terms and instalments, the items with the requisitions
// behind them, the supply conditions, the totals and the approval. The
// sending dialog renders it to the PDF mailed to a supplier or to the
// preview the buyer prints from.
//
// Laying it out records which orders it produced (producedOrders); the
// caller marks them sent (AtualizarOrdemCompra) once they really left:
// queued with their mail, or printed.
class PurchaseOrderReport : public QObject {
    Q_OBJECT
public:
    explicit PurchaseOrderReport(QObject *parent = nullptr);
    ~PurchaseOrderReport() override;

    // One row per approved item of the selected orders: :chave the IN-list
    // key, :numero one order number of it or 0 for all, :ano the orders'
    // year (null: any), :ano_processo and :numero_processo the process
    // they belong to.
    //
    // openOrders reads with them, in one more round trip, what the bands show
    // beside: each order's instalments (Q_PagamentoCompra) and special
    // supply conditions (Q_CondicaoFE), the company's general ones
    // (Q_CondicaoF) and each item's requisitions (Q_Solicitacao); in the
    // same round trip when told which order it will find (OrderBands).
    plat::Query *Q_Relatorio;
    std::unique_ptr<plat::Report> ppReport1;

    plat::ReportSubDetail *SubReportParcelas = nullptr;
    plat::ReportSubDetail *SubReportSolicitacao = nullptr;
    plat::ReportElement *LabelTituloParcela = nullptr;
    plat::ReportElement *DBTextParcela = nullptr;
    plat::ReportElement *LabelTotal = nullptr;
    plat::ReportElement *MemoCondicoes = nullptr;
    plat::ReportElement *LinhaCondicoes = nullptr; // the conditions' right-hand border

    // One order as its rows carry it: what its bands' reads take.
    struct OrderBands {
        QString order; // "year/number", as ORDEM_COMPRA
        QVariant year;
        QVariant number;
        QVariant processYear;
        QVariant processNumber;
        QVariant supplier;
        QVariant company;
    };

    // Opens the report data for the orders of the key (number 0: every
    // order of it) and sets the instalment column by the first row's
    // IMPRIME_PRAZO_PGTO_OC. False when there is nothing to print. With
    // expected, the one order the data is about to hold: its bands' reads
    // travel with its rows, and are read again after them only when the
    // rows are another's.
    bool openOrders(int key, const QVariant &number, const QVariant &year,
                    const QVariant &processYear, const QVariant &processNumber,
                    const OrderBands *expected = nullptr);
    // The configuration the report follows (codigo_pais_empresa,
    // mascara_cnpj, plano_contas_unificado) is read with the first openOrders
    // and kept; after this call the next openOrders reads it again. The sending
    // dialog calls it once per send.
    void rereadSettings();

    struct OrderKey {
        QVariant year;
        QVariant number;
        bool operator==(const OrderKey &other) const {
            return year == other.year && number == other.number;
        }
    };
    // The orders of the last layout, in the order they were produced.
    const QList<OrderKey> &producedOrders() const { return m_produced; }

    // The sent mark of one order: ENVIADA = 1 and DATA_ENVIO the server's
    // day; the process's row on the process list, when it reads
    // "Aprovado", then shows "Aguardando Recebimento" (until its next
    // refresh). In an open pipeline the update waits for the next
    // statement that needs an answer, as the transaction's commit.
    static void AtualizarOrdemCompra(double Numero, double Ano);

    // A registration number shown through an edit mask such as
    // "00.000.000/0000-00;0;_": '0' and '9' take the next digit of the
    // value, every other character stands as it is; a value that does not
    // fill the mask, or no mask, shows unchanged.
    static QString maskedText(const QString &value, const QString &mask);

private:
    struct OrderReads;
    void takeSettings();
    void readOrders(plat::Database &db);
    // Queues the reads of one order's bands (requisitions: its items'
    // too), and of its company's once.
    void queueBandReads(OrderReads &reads, plat::Pipeline &pipeline, const OrderBands &order,
                        bool requisitions) const;
    // Every row of the report data is the order's.
    bool rowsAreOf(const OrderBands &order);
    void takeReads(std::unique_ptr<OrderReads> reads);
    void buildGroupHeader();
    void buildInstalments();
    void buildDetail();
    void buildGroupFooter();
    void buildPageBands();
    void beforeReport();
    void beforeGroupHeader();
    void beforeItem();
    void beforeGroupFooter();
    QVariant value(const char *field) const;

    plat::Query *m_settings = nullptr;
    std::unique_ptr<OrderReads> m_reads;
    QList<OrderKey> m_produced;
    bool m_logoLoaded = false;
    bool m_printRequisitions = true;
    bool m_unifiedChart = false;
    QString m_cnpjMask;
    int m_itemCount = 0;
    // The order whose first page was laid out last (its group header).
    QString m_headerOrder;
};
