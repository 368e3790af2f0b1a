-- Table Settings for the demonstration book only; other books get it from the schema upgrade.
CREATE TABLE Settings (
    setID INTEGER PRIMARY KEY AUTOINCREMENT,
    setSection VARCHAR(255),
    setKey VARCHAR(255),
    setString VARCHAR(255)
);
