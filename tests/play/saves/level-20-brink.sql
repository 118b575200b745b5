-- The player of the first session one point of experience short of level 21, with every quest that the levels
-- bring done and rewarded, what they unlocked unlocked, and the coins and gems that twenty levels of play would have
-- brought in.
UPDATE user_data SET user_level = 20, user_xp = 2299, user_coin = user_coin + 40000, user_gem = user_gem + 200;
.read levels-done.sql
