// The gameplay components, level data and pools as a game's script uses them (gameplay_test.cpp):
// the sample level's data and map from the sample bundles, the terrain's path heard frame by frame,
// collision relays, pointer movement, and pooled objects.
using System;
using System.Collections.Generic;
using Engine;
using Veltra;
using Veltra.Tasks;

namespace HotFix_Tarvik
{
    // Two element types of one simple name share a typed-pool key.
    public class Bullet
    {
        public int Shots;
    }

    public static class GameplayTests
    {
        static readonly List<string> journal = new List<string>();
        static MapLevelSetting level;
        static TerrainComponent terrain;

        public static string Journal()
        {
            string text = string.Join("; ", journal.ToArray());
            journal.Clear();
            return text;
        }

        static string Text(Vector2 v) { return v.x + "," + v.y; }

        // [SECTION] Level data

        public static async CTask LoadLevel()
        {
            level = await Mgr.Assetbundle.LoadAsset<MapLevelSetting>("Data/MapSetting/FB/Level3.asset", "Level3");
        }

        public static string ReadLevel()
        {
            List<string> parts = new List<string>();
            parts.Add("level " + level.LevelId + " type " + level.MapType + " from " + Text(level.StartPoint) + " " + level.EnterDir);
            List<string> waypoints = new List<string>();
            foreach (PathWaypointData waypoint in level.Waypoints) waypoints.Add(waypoint.Index + ":" + waypoint.Type + "/" + waypoint.Arg);
            parts.Add(string.Join(" ", waypoints.ToArray()));
            foreach (SpawnPointData spawn in level.SpawnPoints)
            {
                parts.Add("spawn at " + spawn.TriggerPoint + " trigger " + spawn.TriggerType + " after " + spawn.TriggerDelay + " kind " +
                          spawn.SpawnType + " sides " + spawn.SpawnSceneDir + " around " + spawn.SpawnSceneLen.Up + "," +
                          spawn.SpawnSceneLen.Down + "," + spawn.SpawnSceneLen.Left + "," + spawn.SpawnSceneLen.Right + " range " +
                          Text(spawn.SpawnRange) + " init " + Text(spawn.SpawnInitPoint) + " dis " + Text(spawn.SpawnSceneDis) +
                          " waves " + spawn.SpawnWave + "x" + spawn.WaveNum + " every " + spawn.WaveInterval + " left " +
                          spawn.WaveLeftMonster + " random " + spawn.IsRandomList + " monsters " +
                          string.Join(",", spawn.MonsterList.ConvertAll(m => m.ToString()).ToArray()));
            }
            foreach (ThingData thing in level.ThingList)
                parts.Add("thing " + thing.ConfigId + " at " + Text(thing.Postion) + " turned " + thing.Rotate + " trigger " + thing.TriggerPoint);
            // The lists are copies: changing one changes nothing in the shell.
            level.Waypoints[0].Type = 2;
            level.SpawnPoints.Clear();
            parts.Add("again " + level.Waypoints[0].Type + " " + level.SpawnPoints.Count);
            return string.Join("; ", parts.ToArray());
        }

        // A data asset of another class is no MapLevelSetting: the load ends with null.
        public static async CTask LoadSettingOfAnotherClass(string bundle, string asset)
        {
            MapLevelSetting setting = await Mgr.Assetbundle.LoadAsset<MapLevelSetting>(bundle, asset);
            journal.Add("setting " + (setting == null));
        }

        // [SECTION] Terrain

        // What a game does to enter a level: the map, the level's waypoints, the events.
        public static async CTask EnterLevel()
        {
            SceneObject map = await Mgr.Assetbundle.LoadPrefab("Maps/Forest01");
            terrain = map.GetComponent<TerrainComponent>();
            terrain.pathWaypointDataList = level.Waypoints;
            terrain.SetLvNo(level.LevelId);
            terrain.onStartWaypoint = index => journal.Add("start " + index);
            terrain.onArriveWaypoint += index => journal.Add("arrive " + index + (terrain.PathIsPause ? " paused" : ""));
            // A handler that fails is logged; the path goes on.
            terrain.onArriveWaypoint += index => { if (index == 3) throw new InvalidOperationException("no monsters at 3"); };
            terrain.onWaypointComplete = () => journal.Add("complete " + terrain.PathIsComplete);
        }

        public static string ReadTerrain()
        {
            List<PathWaypointData> list = terrain.pathWaypointDataList;
            return "gate " + terrain.Gate.SceneObject.Name + ", camera " + terrain.Camera.SceneObject.Name + ", path " +
                   terrain.TweenPath.SceneObject.Name + ", log walkable " + terrain.NavMap.IsValid(new Vector2(-1.5f, 8)) +
                   " flyable " + terrain.NavMapNoObstacle.IsValid(new Vector2(-1.5f, 8)) + ", speed " + terrain.PlaySpeed +
                   ", waypoints " + list.Count + " last " + list[3].Type + ", screen " + Text(terrain.bottonLeft) + " to " +
                   Text(terrain.topRight);
        }

        // The player travels with the path; random points by it stay within its range.
        public static string SetPlayer()
        {
            SceneObject hero = SceneObject.Create("Hero");
            terrain.SetMainPlayer(hero.Transform);
            Vector2 near = terrain.RandomPointByPlayer(2, 0.75f);
            return "under " + hero.Transform.Parent.SceneObject.Name + ", near " + (Math.Abs(near.x) <= 2 && Math.Abs(near.y) <= 2);
        }

        public static void PathPlay() { terrain.PathPlay(); }

        public static void PathContinue() { terrain.PathContinue(); }

        public static string Queries()
        {
            Vector2 beyond = new Vector2(9, 0);
            bool clamped = terrain.LimitScreenPoint(ref beyond, 0.75f);
            Vector2 inLog = terrain.GetValidPoint(new Vector2(-1.5f, 8), 0);
            return "clamped " + clamped + " to " + Text(beyond) + ", out " + terrain.IsOutScreen(new Vector2(0, 9.25f)) + "/" +
                   terrain.IsOutScreen(new Vector2(0, 9.3f)) + ", in map " + terrain.CheckInMap(new Vector2(-1.5f, 8), 0) + "/" +
                   terrain.CheckInMap(new Vector2(-1.5f, 8), 0, true) + ", direction " +
                   Text(terrain.GetValidDirection(new Vector2(0, 0), new Vector2(0, 0.5f), 0)) + ", free up " +
                   terrain.RaycastLen(new Vector2(-1.5f, 0), new Vector2(0, 1)) + ", valid " + terrain.NavMap.IsValid(inLog) +
                   ", random valid " + terrain.NavMap.IsValid(terrain.RandomPoint(0.75f));
        }

        public static void RaycastWithoutStep() { terrain.RaycastLen(Vector2.zero, new Vector2(0, 1), 0, false, 0); }

        public static void RandomPointWithoutPlayer() { terrain.RandomPointByPlayer(2, 0.75f); }

        public static void PlayBrokenTerrain(string name)
        {
            SceneObject.Find(name).GetComponent<TerrainComponent>().PathPlay();
        }

        // [SECTION] Collision relays

        public static void Arm(BulletCollider bullet, PlayerCollider hero)
        {
            bullet.ColliderData = bullet.GetComponent<ColliderData>();
            bullet.ColliderData.Group = 1;
            bullet.stayCheckTime = 0.03f;
            bullet.onTriggerEnter = data => journal.Add("enter " + data.Id + " of " + data.SceneObject.Name);
            bullet.onTriggerStay = data => journal.Add("stay " + data.Id);
            bullet.onTriggeExit = data => journal.Add("exit " + data.Id);
            // A handler may replace the event that runs it.
            bullet.onTriggerOther = other =>
            {
                journal.Add("other " + other.SceneObject.Name + " trigger " + other.IsTrigger);
                bullet.onTriggerOther = null;
            };
            hero.ColliderData = hero.GetComponent<ColliderData>();
            hero.ColliderData.Group = 1;
            hero.onTriggerEnter = data => journal.Add("hero meets " + data.Id);
            hero.onTriggeExit = data => journal.Add("hero leaves " + data.Id);
        }

        public static void TagMonster(ColliderData tag, int id, int group)
        {
            tag.Id = id;
            tag.Group = group;
            tag.Layer = 9;
        }

        public static string ReadRelays(BulletCollider bullet)
        {
            return "own " + bullet.ColliderData.Id + " group " + bullet.ColliderData.Group + ", stay every " + bullet.stayCheckTime +
                   ", enter set " + (bullet.onTriggerEnter != null);
        }

        // [SECTION] Pointer movement

        public static void Follow(MouseMoveComponent mover, SceneObject target)
        {
            mover.Initialize(target.Transform);
            mover.onDragState = dragging => journal.Add("drag " + dragging);
            mover.onMove = (wanted, step) => journal.Add("move " + wanted.x + "," + wanted.y + " in " + step);
        }

        public static void Reanchor(MouseMoveComponent mover)
        {
            mover.ResetMainCamera();
            mover.SetDistanceVector();
        }

        // [SECTION] Part lists

        public static string ReadParts(SceneObject model)
        {
            List<string> parts = new List<string>();
            foreach (SceneObject anchor in model.GetComponent<AnchorPointData>().AnchorList) parts.Add("anchor " + anchor.Name);
            foreach (SceneObject effect in model.GetComponent<EffectNodeData>().EffectList) parts.Add("effect " + effect.Name + " " + effect.ActiveSelf);
            foreach (CombineMonsterData.CombineMonsterParts part in model.GetComponent<CombineMonsterData>().PartsList)
                parts.Add("part " + part.Collider.SceneObject.Name + " with " + part.Nodes.Count + " nodes");
            return string.Join("; ", parts.ToArray());
        }

        // [SECTION] Pools

        public static async CTask PoolMonsters()
        {
            ObjectTemplate monster = await Mgr.Assetbundle.LoadAsset<ObjectTemplate>("UI/UIRoot.prefab", "UIRoot");
            PoolMgr pools = BaseMgr<PoolMgr>.Create();
            GameObjectPool pool = pools.CreatePool("Monster", 3, 5, monster);
            journal.Add("pool " + pool.poolName + " of " + pool.poolSize + " up to " + pool.maxSize + " under " +
                        pool.poolRoot.SceneObject.Name + " from " + pool.poolObjectPrefab.Name + ", same manager " +
                        (pools == BaseMgr<PoolMgr>.Create()));
            List<SceneObject> taken = new List<SceneObject>();
            for (int i = 0; i < 4; ++i) taken.Add(pools.Get("Monster"));
            journal.Add("taken " + taken.FindAll(m => m != null && m.ActiveSelf).Count + ", fourth null " + (taken[3] == null));
            pools.Release("Monster", taken[0]);
            pools.GetPool("Monster").ReturnObjectToPool("Monster", taken[1]);
            pools.GetPool("Monster").ReturnObjectToPool("Boss", taken[2]);
            pools.Release("Boss", taken[2]);
            journal.Add("parked " + !taken[0].ActiveSelf + " under " + taken[0].Transform.Parent.SceneObject.Name + ", kept " +
                        taken[2].ActiveSelf + ", no pool " + (pools.GetPool("Boss") == null) + ", next is second " +
                        (pools.GetPool("Monster").NextAvailableObject() == taken[1]));
        }

        public static string PoolBullets()
        {
            PoolMgr pools = BaseMgr<PoolMgr>.Create();
            ObjectPool<Bullet> bullets = pools.CreatePool<Bullet>(b => ++b.Shots, null);
            Bullet first = new Bullet();
            Bullet second = new Bullet();
            pools.Release(first);
            pools.Release(second);
            pools.Release(second);  // already on top: logged, parked twice
            string seen = "parked " + bullets.countInactive + " of " + bullets.countAll;
            Bullet got = pools.Get<Bullet>();
            seen += ", got second " + ReferenceEquals(got, second) + " shot " + got.Shots + ", active " + bullets.countActive;
            pools.CreatePool<Other.Bullet>(null, null);
            seen += ", first kind gone " + (pools.GetPool<Bullet>() == null) + " default " + (pools.Get<Bullet>() == null);
            return seen;
        }

        public static void TakeFromEmptyPool()
        {
            new ObjectPool<Bullet>(null, null).Get();
        }

        public static void CreateRegistryManager()
        {
            ManagerOfTheRegistry.Create();
        }
    }

    public sealed class ManagerOfTheRegistry : BaseMgr<ManagerOfTheRegistry>
    {
        ManagerOfTheRegistry() {}
    }
}

namespace HotFix_Tarvik.Other
{
    public class Bullet
    {
    }
}
