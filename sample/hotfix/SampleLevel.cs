// The sample game's level, entered from the main panel's Level button: the Forest01 map with the
// waypoints of level 3, a hero that travels with the path and is steered by the HUD's joystick
// inside the screen, and monster waves taken from a pool when the path stops at its kill-all
// waypoint. The hero shoots homing shots at the nearest monster; a shot hears its hit through its
// BulletCollider, and the path goes on once every wave is gone. The monsters follow a behaviour
// tree read from a data asset. Back leaves the level and shows the main panel again.
using System.Collections.Generic;
using Engine;
using Veltra;
using Veltra.Tasks;

namespace HotFix_Tarvik
{
    public static class SampleLevel
    {
        const float HeroSpeed = 5;
        // Distance kept from the screen's edges, in world units.
        const float ScreenMargin = 0.75f;
        // The sample's path runs at twice the map template's speed.
        const float PathSpeed = 2;
        const float ShotInterval = 0.25f;
        const float ShotSpeed = 12;
        const float ShotLifetime = 3;
        const int MonsterHitPoints = 2;
        // The pool never grows: a wave larger than this is cut to it.
        const int MonsterPoolSize = 8;

        class Monster
        {
            public SceneObject body;
            public int hitPoints;
        }

        class Shot
        {
            public SceneObject body;
            public Monster target;
            public Vector2 direction;
            public float age;
            public bool spent;
        }

        // Bumped on each entry and each exit: the tasks of a visit end when it has changed.
        static int visit;
        static SceneObject mainPanel;
        static SceneObject hud;
        static SceneObject map;
        static TerrainComponent terrain;
        static Transform hero;
        static MapLevelSetting level;
        static BTNodeValue monsterTree;
        static ObjectTemplate shotTemplate;
        static PoolMgr pools;
        static readonly Dictionary<int, Monster> monsters = new Dictionary<int, Monster>();
        static readonly List<Shot> shots = new List<Shot>();
        static int nextMonsterId;
        static int hits;
        static int wave;
        static int waves;
        static float sinceShot;

        public static async CTask Enter(SceneObject panel)
        {
            // Hidden at once, so that the level is entered only once.
            mainPanel = panel;
            mainPanel.SetActive(false);
            int entry = ++visit;
            level = await Mgr.Assetbundle.LoadAsset<MapLevelSetting>("Data/MapSetting/FB/Level3.asset", "Level3");
            BTNodeAsset tree = await Mgr.Assetbundle.LoadAsset<BTNodeAsset>("Data/BT/Monster.asset", "Monster");
            monsterTree = tree.nodeValue;
            shotTemplate = await Mgr.Assetbundle.LoadAsset<ObjectTemplate>("Maps/Shot.prefab", "Shot");
            await PrepareMonsterPool();
            map = await Mgr.Assetbundle.LoadPrefab("Maps/Forest01");
            SceneObject heroObject = await Mgr.Assetbundle.LoadPrefab("Maps/Hero");
            hud = await Mgr.UI.LoadUI("LevelHud", "UITop");

            terrain = map.GetComponent<TerrainComponent>();
            terrain.PlaySpeed = PathSpeed;
            terrain.pathWaypointDataList = level.Waypoints;
            terrain.SetLvNo(level.LevelId);
            terrain.onArriveWaypoint = index => Arrive(index, entry);
            terrain.onWaypointComplete = () => Complete();
            hero = heroObject.Transform;
            terrain.SetMainPlayer(hero);
            hero.LocalPosition = level.StartPoint;
            SpriteAnimation animation = heroObject.GetComponent<SpriteAnimation>();
            animation.Play();

            hits = 0;
            wave = waves = 0;
            Label("Level").Value = "Level " + level.LevelId;
            Label("Tree").Value = "Monster tree: " + monsterTree.NodeType + ", " + monsterTree.childNodeList.Count + " children";
            Label("Hero").Value = "Hero: " + animation.FrameCount + " frames, " + (animation.isPlay ? "playing" : "still");
            ShowFight();
            hud.Transform.Find("Joystick").SceneObject.GetComponent<JoystickComponent>().onMove = (move, deltaTime) => Steer(move, deltaTime);
            EventListener.Get(hud.Transform.Find("BackButton").SceneObject).onClick = data => Leave();

            terrain.PathPlay();
            Veltra.CLog.Sys("HotFix_Tarvik: level " + level.LevelId + " entered");
            await Play(entry);
        }

        // One pool for every visit, made on the first.
        static async CTask PrepareMonsterPool()
        {
            pools = BaseMgr<PoolMgr>.Create();
            if (pools.GetPool("Monster") == null)
            {
                ObjectTemplate monster = await Mgr.Assetbundle.LoadAsset<ObjectTemplate>("Maps/Monster.prefab", "Monster");
                if (pools.GetPool("Monster") == null) pools.CreatePool("Monster", MonsterPoolSize, MonsterPoolSize, monster);
            }
        }

        static Text Label(string path)
        {
            return hud.Transform.Find(path).SceneObject.GetComponent<Text>();
        }

        static void ShowFight()
        {
            Label("Monsters").Value = "Monsters alive: " + monsters.Count + (waves > 0 ? " (wave " + wave + " of " + waves + ")" : "");
            Label("Hits").Value = "Hits: " + hits;
        }

        // [SECTION] The path

        static void Arrive(int index, int entry)
        {
            List<PathWaypointData> waypoints = level.Waypoints;
            int type = index < waypoints.Count ? waypoints[index].Type : 0;
            string text = "Waypoint " + index + " reached";
            if (type == 1) text += ": clear the monsters";
            if (type == 2) text += ": resting " + waypoints[index].Arg + " s";
            Label("Waypoint").Value = text;
            if (type == 1) Mgr.Task.Manager.Run(ClearMonsters(index, entry));
        }

        static void Complete()
        {
            terrain.SetGate(true);
            Label("Waypoint").Value = "Path complete: the gate is open";
            Veltra.CLog.Sys("HotFix_Tarvik: level path complete");
        }

        // The waves of the spawn point that the waypoint triggers, each once the last is down to
        // its WaveLeftMonster; the path goes on when the last wave is gone.
        static async CTask ClearMonsters(int waypoint, int entry)
        {
            SpawnPointData spawn = level.SpawnPoints.Find(point => point.TriggerPoint == waypoint);
            waves = spawn != null ? spawn.SpawnWave : 0;
            for (wave = 1; wave <= waves && entry == visit; ++wave)
            {
                Spawn(System.Math.Min(spawn.WaveNum, MonsterPoolSize));
                await RoutineBase.WaitUntil(() => entry != visit || monsters.Count <= spawn.WaveLeftMonster);
                if (wave < waves && entry == visit) await RoutineBase.WaitForSeconds(spawn.WaveInterval);
            }
            wave = waves;
            await RoutineBase.WaitUntil(() => entry != visit || monsters.Count == 0);
            if (entry == visit) terrain.PathContinue();
        }

        static void Spawn(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                SceneObject body = pools.Get("Monster");
                if (body == null) break;
                ColliderData tag = body.GetComponent<ColliderData>();
                tag.Id = ++nextMonsterId;
                body.Transform.Position = terrain.RandomPoint(ScreenMargin);
                monsters[tag.Id] = new Monster { body = body, hitPoints = MonsterHitPoints };
            }
            ShowFight();
        }

        // [SECTION] Every frame of a visit

        static async CTask Play(int entry)
        {
            while (entry == visit)
            {
                float deltaTime = Engine.Time.DeltaTime;
                KeepHeroOnScreen();
                foreach (Monster monster in monsters.Values) Think(monsterTree, monster, deltaTime);
                Shoot(deltaTime);
                MoveShots(deltaTime);
                await RoutineBase.WaitForNextFrame();
            }
        }

        static Vector2 HeroPoint { get { return hero.Position; } }

        static void Steer(Vector2 move, float deltaTime)
        {
            if (!map) return;
            hero.Position = terrain.GetValidPoint(HeroPoint + move * (HeroSpeed * deltaTime), ScreenMargin);
        }

        static void KeepHeroOnScreen()
        {
            Vector2 point = HeroPoint;
            if (terrain.LimitScreenPoint(ref point, ScreenMargin)) hero.Position = point;
        }

        // The monster tree: selectors take the first child that succeeds, sequences need every
        // child; conditions and actions are the sample's own script names.
        static bool Think(BTNodeValue node, Monster monster, float deltaTime)
        {
            switch (node.NodeType)
            {
                case BehaviorTree.BTNodeType.Selector:
                case BehaviorTree.BTNodeType.ActiveSelector:
                    foreach (BTNodeValue child in node.childNodeList)
                        if (Think(child, monster, deltaTime)) return true;
                    return false;
                case BehaviorTree.BTNodeType.Sequence:
                    foreach (BTNodeValue child in node.childNodeList)
                        if (!Think(child, monster, deltaTime)) return false;
                    return true;
                case BehaviorTree.BTNodeType.Condition:
                case BehaviorTree.BTNodeType.Action:
                    return RunScript(node, monster, deltaTime);
                default:
                    return false;
            }
        }

        static bool RunScript(BTNodeValue node, Monster monster, float deltaTime)
        {
            float argument = node.sacriptArgs != null && node.sacriptArgs.Length > 0 ? node.sacriptArgs[0] : 0;
            Vector2 position = monster.body.Transform.Position;
            Vector2 toHero = HeroPoint - position;
            switch (node.scriptName)
            {
                case "IsPlayerNear":
                    return toHero.magnitude <= argument;
                case "Chase":
                    // Stops a step short of the hero.
                    if (toHero.magnitude > 1)
                        monster.body.Transform.Position = terrain.GetValidPoint(position + toHero.normalized * (argument * deltaTime), ScreenMargin);
                    return true;
                case "Idle":
                    return true;
                default:
                    return false;
            }
        }

        // [SECTION] Shots

        static void Shoot(float deltaTime)
        {
            sinceShot += deltaTime;
            if (sinceShot < ShotInterval || monsters.Count == 0) return;
            sinceShot = 0;
            Shot shot = new Shot { body = SceneObject.Instantiate(shotTemplate), target = Nearest() };
            shot.body.Transform.Position = HeroPoint;
            shot.body.GetComponent<BulletCollider>().onTriggerEnter = tag => Hit(shot, tag);
            shots.Add(shot);
        }

        static Monster Nearest()
        {
            Monster nearest = null;
            float best = float.MaxValue;
            foreach (Monster monster in monsters.Values)
            {
                float distance = Vector2.Distance(monster.body.Transform.Position, HeroPoint);
                if (distance < best)
                {
                    best = distance;
                    nearest = monster;
                }
            }
            return nearest;
        }

        // A shot homes in on its target while it lives and flies straight on once it is gone.
        static void MoveShots(float deltaTime)
        {
            foreach (Shot shot in shots)
            {
                if (shot.spent) continue;
                shot.age += deltaTime;
                Vector2 position = shot.body.Transform.Position;
                if (shot.target != null && shot.target.hitPoints > 0)
                    shot.direction = ((Vector2)shot.target.body.Transform.Position - position).normalized;
                position += shot.direction * (ShotSpeed * deltaTime);
                if (shot.age > ShotLifetime || terrain.IsOutScreen(position, 0)) Spend(shot);
                else shot.body.Transform.Position = position;
            }
            shots.RemoveAll(shot => shot.spent);
        }

        // Heard at the end of a physics step: the shot met a combatant of the other side.
        static void Hit(Shot shot, ColliderData tag)
        {
            Monster monster;
            if (shot.spent || !monsters.TryGetValue(tag.Id, out monster)) return;
            Spend(shot);
            ++hits;
            if (--monster.hitPoints == 0)
            {
                monsters.Remove(tag.Id);
                pools.Release("Monster", monster.body);
            }
            ShowFight();
        }

        static void Spend(Shot shot)
        {
            shot.spent = true;
            Engine.Object.Destroy(shot.body);
        }

        // [SECTION] Leaving

        static void Leave()
        {
            ++visit;
            foreach (Shot shot in shots) Spend(shot);
            shots.Clear();
            foreach (Monster monster in monsters.Values) pools.Release("Monster", monster.body);
            monsters.Clear();
            Engine.Object.Destroy(map);
            Engine.Object.Destroy(hud);
            mainPanel.SetActive(true);
            Veltra.CLog.Sys("HotFix_Tarvik: level left");
        }
    }
}
