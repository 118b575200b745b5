-- Every quest that the levels up to 10 bring, done and rewarded, and no task left open: the quest of the second
-- boutique, which follows the last of them, opens next.
INSERT OR REPLACE INTO user_quest (quest_id, state, end_time, last_update_game_time) VALUES
    (4001, 'rewarded', 0, 0),
    (4002, 'rewarded', 0, 0),
    (4003, 'rewarded', 0, 0),
    (4004, 'rewarded', 0, 0),
    (4500, 'rewarded', 0, 0),
    (4101, 'rewarded', 0, 0),
    (4102, 'rewarded', 0, 0),
    (4103, 'rewarded', 0, 0),
    (4104, 'rewarded', 0, 0),
    (4105, 'rewarded', 0, 0),
    (4106, 'rewarded', 0, 0),
    (4107, 'rewarded', 0, 0),
    (4108, 'rewarded', 0, 0),
    (4109, 'rewarded', 0, 0),
    (4110, 'rewarded', 0, 0),
    (4111, 'rewarded', 0, 0),
    (4112, 'rewarded', 0, 0),
    (4113, 'rewarded', 0, 0),
    (4114, 'rewarded', 0, 0),
    (4115, 'rewarded', 0, 0),
    (4116, 'rewarded', 0, 0),
    (4117, 'rewarded', 0, 0),
    (4118, 'rewarded', 0, 0),
    (4119, 'rewarded', 0, 0);
DELETE FROM user_task;
