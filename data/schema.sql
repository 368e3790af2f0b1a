-- The base tables every book starts with. The build then opens each book and runs the program's
-- schema upgrade on it (mkbook), which adds the later fields, tables, queries and indexes and sets
-- the journal mode, so a shipped book is already in the program's schema. ma.maTulosMaID and table
-- Settings (settings.sql) are declared here already, because the book's own rows need them; they
-- are declared as the upgrade would add them, so it passes them by.
--
-- Storage: counter = INTEGER PRIMARY KEY AUTOINCREMENT, Long = INTEGER, Integer = SMALLINT,
-- Boolean = BOOLEAN 0/1, Date = DATETIME holding 'YYYY-MM-DD', Text(n) = VARCHAR(n),
-- Double = DOUBLE, Currency = CURRENCY (at most four decimals).

-- Vouchers of the current period.
CREATE TABLE "to" (
    toID INTEGER PRIMARY KEY AUTOINCREMENT,
    toNumero INTEGER,
    toPvm DATETIME,
    toSelite VARCHAR(255),
    toAvaustosite BOOLEAN NOT NULL DEFAULT 0
);

-- Entries of the current period.
CREATE TABLE vi (
    viID INTEGER PRIMARY KEY AUTOINCREMENT,
    vitoID INTEGER,
    vitlID INTEGER,
    viTyyppi VARCHAR(1),
    viArvo CURRENCY,
    viSelite VARCHAR(255),
    viAvausvienti BOOLEAN NOT NULL DEFAULT 0
);

-- Vouchers and entries of the previous period; the program assigns their keys.
CREATE TABLE toE (
    toEID INTEGER PRIMARY KEY,
    toENumero INTEGER,
    toEPvm DATETIME,
    toESelite VARCHAR(255),
    toEAvaustosite BOOLEAN NOT NULL DEFAULT 0
);

CREATE TABLE viE (
    viEID INTEGER PRIMARY KEY,
    viEtoID INTEGER,
    viEtlID INTEGER,
    viETyyppi VARCHAR(1),
    viEArvo CURRENCY,
    viESelite VARCHAR(255),
    viEAvausvienti BOOLEAN NOT NULL DEFAULT 0
);

-- Chart of accounts; the two amounts are work columns of the general-ledger print.
CREATE TABLE tl (
    tlID INTEGER PRIMARY KEY AUTOINCREMENT,
    tlNumero INTEGER,
    tlNimi VARCHAR(50),
    tlKuvaus VARCHAR(255),
    tlAlkusaldo CURRENCY,
    tlLoppusaldo CURRENCY
);

-- Statement models (1 income statement, 2 balance sheet) and their rows, a tree per model.
CREATE TABLE ma (
    maID INTEGER PRIMARY KEY AUTOINCREMENT,
    maNimi VARCHAR(50),
    maTyyppi SMALLINT,
    maSuojattu BOOLEAN NOT NULL DEFAULT 0,
    maTulosMaID INTEGER
);

CREATE TABLE mr (
    mrID INTEGER PRIMARY KEY AUTOINCREMENT,
    mrmaID INTEGER,
    mrBelongsToGroup INTEGER,
    mrGroupOrder INTEGER,
    mrtlID INTEGER,
    mrTeksti VARCHAR(50),
    mrSaldoPuoli VARCHAR(1),
    mrviTyyppi VARCHAR(1),
    mrTilit VARCHAR(255),
    mrKaava VARCHAR(255),
    mrIsLiikevaihto BOOLEAN NOT NULL DEFAULT 0,
    mrIsEquation BOOLEAN NOT NULL DEFAULT 0,
    mrIsVoitto BOOLEAN NOT NULL DEFAULT 0
);

-- Work table of one computed income statement.
CREATE TABLE tula (
    tulaID INTEGER PRIMARY KEY AUTOINCREMENT,
    tulaTyyppi SMALLINT,
    tulaTeksti VARCHAR(50),
    tulaMerkki VARCHAR(10),
    tulaIsGroupRow BOOLEAN NOT NULL DEFAULT 0,
    tulaToteutunutKuluva CURRENCY,
    tulaToteutunutEdellinen CURRENCY,
    tulaToteutunutKuluvaAlusta CURRENCY,
    tulaToteutunutEdellinenAlusta CURRENCY,
    tulaMuutosAlusta CURRENCY,
    tulaProsLvastaKuluva DOUBLE,
    tulaProsLvastaKuluvaAlusta DOUBLE,
    tulaProsMuutos DOUBLE,
    tulaProsMuutosAlusta DOUBLE
);

-- Work table of one computed balance sheet.
CREATE TABLE tase (
    taseID INTEGER PRIMARY KEY AUTOINCREMENT,
    taseTyyppi SMALLINT,
    taseteksti VARCHAR(50),
    taseMerkki VARCHAR(10),
    taseIsGroupRow BOOLEAN NOT NULL DEFAULT 0,
    taseAlkusaldo CURRENCY,
    taseMuutos CURRENCY,
    taseLoppusaldo CURRENCY,
    taseLoppusaldoEdellinen CURRENCY,
    taseMuutosEdelliseen CURRENCY,
    taseMuutosProsEdelliseen DOUBLE,
    tasetlID INTEGER,
    taseviTyyppi VARCHAR(1),
    tasePrintGroup SMALLINT
);
