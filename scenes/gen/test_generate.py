"""The check of generate.py: a committed tree that differs from what the generators write is
reported file by file, and a tree that matches is not; a slip in levels.json is named with its
entry before anything is written."""
import copy
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402


class GeneratedFilesCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.fresh = tempfile.mkdtemp(prefix="quill-gen-fresh-")
        generate.run_all(cls.fresh)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.fresh)

    def setUp(self):
        self.committed = tempfile.mkdtemp(prefix="quill-gen-committed-")
        for folder in generate.GENERATED_FOLDERS:
            shutil.copytree(os.path.join(self.fresh, folder), os.path.join(self.committed, folder))

    def tearDown(self):
        shutil.rmtree(self.committed)

    def path(self, rel):
        return os.path.join(self.committed, rel)

    def test_matching_tree_has_no_problems(self):
        self.assertEqual(generate.compare(self.fresh, self.committed), [])

    def test_each_kind_of_drift_is_reported_for_its_file(self):
        def edit_value(rel):
            with open(self.path(rel), encoding="utf-8") as f:
                text = f.read()
            with open(self.path(rel), "w", encoding="utf-8") as f:
                f.write(text.replace('"name": "Horse0"', '"name": "HorseZero"', 1))

        def append_line(rel):
            with open(self.path(rel), "a", encoding="utf-8") as f:
                f.write("wait 1\n")

        def remove(rel):
            os.remove(self.path(rel))

        def orphan(rel):
            with open(self.path(rel), "w", encoding="utf-8") as f:
                f.write("// " + generate.MARK + "old_script.py\n{}\n")

        cases = [
            ("a hand edit of a scene", "scenes/MainScene.json", edit_value, "differs"),
            ("a line added to a scenario", "tests/scenarios/taxi_level_03.scn", append_line, "differs"),
            ("a generated prefab removed", "scenes/prefabs/CareHorse.json", remove, "missing"),
            ("a marked file no generator writes", "scenes/prefabs/Retired.json", orphan, "no generator writes it"),
        ]
        for what, rel, change, words in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                change(rel)
                problems = generate.compare(self.fresh, self.committed)
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(rel + ":"), problems[0])
                self.assertIn(words, problems[0])

    def test_hand_written_files_beside_them_are_left_alone(self):
        with open(self.path("scenes/MainMenu.json"), "w", encoding="utf-8") as f:
            f.write('// The menu, written by hand.\n{"objects": []}\n')
        with open(self.path("tests/scenarios/menu_shop.scn"), "w", encoding="utf-8") as f:
            f.write("# by hand\nstart\n")
        self.assertEqual(generate.compare(self.fresh, self.committed), [])


class LevelTables(unittest.TestCase):
    def test_the_shipped_tables_are_sound(self):
        self.assertEqual(generate.common.check_tables(generate.common.load_levels()), [])

    def test_a_designer_slip_is_named_with_its_entry(self):
        def misspell(d):
            d["taxiLevels"][4]["endCutscene"] = d["taxiLevels"][4].pop("endCutScene")

        def drop_instruction(d):
            del d["careLevels"][2]["instruction"]

        def errand_past_the_routes(d):
            d["errands"][3]["route"] = len(d["taxiLevels"])

        def three_horses(d):
            d["horses"].pop()

        cases = [
            ("a misspelt optional key", misspell, "levels.json: taxiLevels[4]: unknown key 'endCutscene'"),
            ("a required key left out", drop_instruction, "levels.json: careLevels[2]: no 'instruction'"),
            ("an errand on no route", errand_past_the_routes, "levels.json: errands[3]: route 12 is no taxi level"),
            ("a slot short", three_horses, "levels.json: horses: 3 slots, the shop has 4"),
        ]
        for what, change, problem in cases:
            with self.subTest(what):
                data = copy.deepcopy(generate.common.load_levels())
                change(data)
                self.assertEqual(generate.common.check_tables(data), [problem])


if __name__ == "__main__":
    unittest.main()
