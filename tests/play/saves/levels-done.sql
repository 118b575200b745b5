-- What the levels bring a player whose save starts past level 20: each quest that they bring done and rewarded, no
-- task left open, what the quests unlock unlocked, and the slots that the levels on the way bring.
-- A save's own recipe reads it with the saves folder as the working folder, as the save makers run them.
.read quests-to-10.sql
INSERT OR REPLACE INTO user_quest (quest_id, state, end_time, last_update_game_time) VALUES
    (4120, 'rewarded', 0, 0),
    (4121, 'rewarded', 0, 0),
    (4122, 'rewarded', 0, 0),
    (4123, 'rewarded', 0, 0),
    (4124, 'rewarded', 0, 0),
    (4125, 'rewarded', 0, 0),
    (4126, 'rewarded', 0, 0),
    (4127, 'rewarded', 0, 0),
    (4128, 'rewarded', 0, 0),
    (4129, 'rewarded', 0, 0),
    (4130, 'rewarded', 0, 0),
    (4131, 'rewarded', 0, 0);
INSERT INTO user_unlock_item (unlock_type, unlock_id, dressup_last_update_game_time,
                              order_decorate_last_update_game_time, last_submited_game_time, submited_count,
                              last_submited_contest_id)
SELECT column1, column2, 0, 0, 0, 0, 0 FROM (VALUES
    ('item', 2002),
    ('furniture', 2),
    ('prop', 21),
    ('floor_tile', 4),
    ('wallpaper', 7),
    ('occasion', 5),
    ('item', 2007),
    ('furniture', 3),
    ('expression', 6),
    ('pose', 8354),
    ('furniture', 4),
    ('prop', 27),
    ('item', 2075),
    ('prop', 32),
    ('item', 2019)
) AS quest_unlock
WHERE NOT EXISTS (SELECT 1 FROM user_unlock_item AS had
                  WHERE had.unlock_type = quest_unlock.column1 AND had.unlock_id = quest_unlock.column2);
-- The slots that the levels on the way brought, each still to be bought where it has a price.
INSERT OR IGNORE INTO user_slot (slot_id, product_id, receive_time, requires_purchasing) VALUES
    (3, 0, 0.0, 1), (4, 0, 0.0, 1), (5, 0, 0.0, 1), (6, 0, 0.0, 1), (7, 0, 0.0, 0), (8, 0, 0.0, 0), (9, 0, 0.0, 1),
    (10, 0, 0.0, 1), (11, 0, 0.0, 1);
