-- The player of the first session at the start of level 6, with the coins that five levels of play would have
-- brought in and the keys that a few sessions of votes would have earned.
UPDATE user_data SET user_level = 6, user_xp = 0, user_coin = user_coin + 3000, user_key = 10;
-- Five levels of play have bought a second rack, and both racks hold stock.
INSERT INTO user_furniture (furniture_id, product_id, furniture_color_id, quantity, max_quantity, offline_coin_gain,
                            next_clean_up_time, position_x, position_y, position_z, rotation_y, attached_to_id,
                            is_wall_attached_to, texture_tiling_and_offset_x, texture_tiling_and_offset_y,
                            texture_tiling_and_offset_z, texture_tiling_and_offset_w, user_boutique_id)
    VALUES (16, 13847, 39, 3, 3, 0, 0, 5.5, 0, 6.5, 450, 0, 0, 0, 0, 0, 0, 1);
UPDATE user_furniture SET product_id = 13847, quantity = 3, max_quantity = 3 WHERE furniture_id = 16;
UPDATE user_furniture_inventory SET quantity = 2 WHERE furniture_id = 16;
