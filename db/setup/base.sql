-- Schemas of a product database and the privileges that later objects
-- inherit. Runs as dorva_owner, the owner of every product object; the
-- product users reach the objects through the role dorva_user.

-- Private machinery: session keys, the rows behind the per-connection
-- tables, the role password. No product user may reach it.
CREATE SCHEMA dorva_internal;
REVOKE ALL ON SCHEMA dorva_internal FROM PUBLIC;

-- Everything created from here on is the product users' (package schemas
-- and later tables included).
ALTER DEFAULT PRIVILEGES FOR ROLE dorva_owner GRANT USAGE ON SCHEMAS TO dorva_user;
ALTER DEFAULT PRIVILEGES FOR ROLE dorva_owner
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO dorva_user;
ALTER DEFAULT PRIVILEGES FOR ROLE dorva_owner
    GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO dorva_user;

-- The owners of the product; a package OWNER.PKG becomes a schema PKG of
-- its own, created by the routine file that defines it.
CREATE SCHEMA dorva;
CREATE SCHEMA dorva_mat;
CREATE SCHEMA dorva_fin;
CREATE SCHEMA dorva_fis;
CREATE SCHEMA dorva_ger;
CREATE SCHEMA dorva_rh;
CREATE SCHEMA dorva_ven;
CREATE SCHEMA dorva_man;

-- A login user calls dorva.habilita_role before SET ROLE dorva_user; the
-- tables stay out of reach until then.
GRANT USAGE ON SCHEMA dorva TO PUBLIC;
