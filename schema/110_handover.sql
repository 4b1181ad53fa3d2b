-- A sign-in ticket holds the year, shift and working date it was issued for: the
-- program it starts takes the user over for those only.
ALTER TABLE Adm_SignInTicket ADD COLUMN YearCode SMALLINT;
ALTER TABLE Adm_SignInTicket ADD COLUMN ShiftCode SMALLINT;
ALTER TABLE Adm_SignInTicket ADD COLUMN ShiftDate VARCHAR(30);
