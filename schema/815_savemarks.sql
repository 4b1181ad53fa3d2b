-- Each server session's last save's mark: a random number written with the save's COMMIT
-- under the session's key (its process and the moment it started). When the answer to a
-- COMMIT is lost with the connection, the program asks for the mark once the old session
-- has ended: there, the save was stored; missing, it was not. A transaction's id cannot
-- tell this after a crash of the server, which may give the same id to another session.
-- SQLite runs inside the program and loses no answer.
@postgres CREATE TABLE savemarks (SessionKey VARCHAR(60) PRIMARY KEY, Mark BIGINT NOT NULL, MadeAt TIMESTAMP NOT NULL);
