-- The player of the first session at the start of level 10, with every quest of the levels before it done and
-- rewarded, so that the quest of the second boutique, which follows the last of them, is open.
.read level-10.sql
.read quests-to-10.sql
