-- Demo entities, active and inactive.
INSERT INTO dorva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, fone, e_mail, ativa) VALUES
    (1, 1001, 'Ferragens Progresso Ltda', 'Ferragens Progresso', '1133334444', 'vendas@progresso.example', 1),
    (2, 1002, 'Rolamentos Paraná Comércio Ltda', 'Rolamentos Paraná', '4132221111', 'contato@rolpar.example', 1),
    (3, 1003, 'Elétrica Luz & Força ME', 'Luz & Força', '2130304040', NULL, 0),
    (4, 1004, 'Transportes Rápido Sul Ltda', 'Rápido Sul', '5134445555', 'frete@rapidosul.example', 1),
    (5, 1005, 'José da Silva Manutenção', NULL, NULL, NULL, 0);
