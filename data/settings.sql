-- Table Settings: the periods and the other settings of the demonstration book; in a template
-- only the balance sheet's profit account, so a new book takes its periods from the current year.
CREATE TABLE Settings (
    setID INTEGER PRIMARY KEY AUTOINCREMENT,
    setSection VARCHAR(255),
    setKey VARCHAR(255),
    setString VARCHAR(255)
);
