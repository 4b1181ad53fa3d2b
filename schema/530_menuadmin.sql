-- The users a menu-rights copy may be taken from: code, login name and name first.
CREATE VIEW USERRIGHTS AS
SELECT u.Usercode AS UserCode, u.Loginname AS LoginName, u.Username AS UserName, u.Activeflag AS Activeflag
FROM Adm_user u;

-- The user-action log with the acting user's login name and the form's description:
-- one row per USERACTIONS row, the form taken from the lowest form code of its name
-- (names compared without regard to case).
CREATE VIEW vw_UserActions AS
SELECT a.ActionDateTime AS ActionDateTime, a.UserCode AS UserCode, a.UserAction AS UserAction,
       a.RefNumber AS RefNumber, u.Loginname AS LoginName, f.FormDescription AS FormDescription,
       a.FormName AS FormName, a.FinYearCode AS FinYearCode, a.BranchCode AS BranchCode
FROM USERACTIONS a
LEFT JOIN Adm_user u ON u.Usercode = a.UserCode
LEFT JOIN (SELECT UPPER(g.FormName) AS FormKey, MIN(g.FormCode) AS FormCode FROM FORMMASTER g
           GROUP BY UPPER(g.FormName)) k ON k.FormKey = UPPER(a.FormName)
LEFT JOIN FORMMASTER f ON f.FormCode = k.FormCode;

CREATE INDEX ix_formmaster_upper_name ON FORMMASTER (UPPER(FormName), FormCode);
CREATE INDEX ix_menusmaster_order ON MENUSMASTER (menuOrder, MenuCode);
