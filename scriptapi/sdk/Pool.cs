// Object pools for scripts: the pool manager's named pools of scene objects (filled when made,
// never growing; taken objects active, parked ones inactive under "__PoolRoot__"), and pools of
// script objects keyed by the simple name of their element type.
//
//   PoolMgr pools = BaseMgr<PoolMgr>.Create();
//   pools.CreatePool("Monster", 8, 8, monsterTemplate);
//   SceneObject monster = pools.Get("Monster");    // null, with warnings, once all 8 are out
//   pools.Release("Monster", monster);
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using Engine;

namespace Veltra
{
    // The shell's managers: one component of each manager type on the persistent manager host
    // "__Manager__". The shell makes those of Mgr at start-up; others (PoolMgr) are made by their
    // first user.
    public abstract class BaseMgr<T> : Component where T : BaseMgr<T>
    {
        internal BaseMgr() {}

        // The one T on the manager host, made (with the host) when missing.
        public static T Create()
        {
            return (T)ManagerHost.CreateManager(typeof(T));
        }
    }

    static class ManagerHost
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Component CreateManager(Type type);
    }

    // Not in Mgr: reach it with BaseMgr<PoolMgr>.Create().
    public sealed class PoolMgr : BaseMgr<PoolMgr>
    {
        // The typed pools of each manager, by the simple name of their element type.
        static readonly Dictionary<ulong, Dictionary<string, object>> objectPools = new Dictionary<ulong, Dictionary<string, object>>();

        internal PoolMgr() {}

        // A pool named `poolName` holding `initSize` clones of `prefab`, replacing any pool of that
        // name (whose objects stay where they are).
        public GameObjectPool CreatePool(string poolName, int initSize, int maxSize, ObjectTemplate prefab)
        {
            if (poolName == null) throw new ArgumentNullException("poolName");
            CreateObjectPool(id, poolName, initSize, maxSize, ReferenceEquals(prefab, null) ? 0 : prefab.id);
            return new GameObjectPool(this, poolName);
        }

        // The pool of that name, or null.
        public GameObjectPool GetPool(string poolName)
        {
            return poolName != null && HasPool(id, poolName) ? new GameObjectPool(this, poolName) : null;
        }

        // An object of the named pool, activated; null when there is no such pool or it is empty
        // (both logged).
        public SceneObject Get(string poolName)
        {
            return TakeObject(id, poolName);
        }

        // Parks `go` in the named pool; a name without a pool is logged and leaves `go` alone.
        public void Release(string poolName, SceneObject go)
        {
            ReleaseObject(id, poolName, ReferenceEquals(go, null) ? 0 : go.id);
        }

        // A typed pool stored under T's simple name, replacing whatever was stored there.
        public ObjectPool<T> CreatePool<T>(Action<T> actionOnGet, Action<T> actionOnRelease)
        {
            ObjectPool<T> pool = new ObjectPool<T>(actionOnGet, actionOnRelease);
            TypedPools()[SimpleName(typeof(T))] = pool;
            return pool;
        }

        // The pool under T's simple name when it is a pool of T, else null.
        public ObjectPool<T> GetPool<T>()
        {
            object pool;
            return TypedPools().TryGetValue(SimpleName(typeof(T)), out pool) ? pool as ObjectPool<T> : null;
        }

        // An element of T's pool, or T's default value when there is none.
        public T Get<T>()
        {
            ObjectPool<T> pool = GetPool<T>();
            return pool == null ? default(T) : pool.Get();
        }

        public void Release<T>(T obj)
        {
            ObjectPool<T> pool = GetPool<T>();
            if (pool != null) pool.Release(obj);
        }

        // Keyed by the manager's id, since its script object may be made anew.
        Dictionary<string, object> TypedPools()
        {
            if (IsDestroyed) throw new InvalidOperationException("PoolMgr (destroyed) cannot be used");
            Dictionary<string, object> pools;
            if (!objectPools.TryGetValue(id, out pools))
            {
                pools = new Dictionary<string, object>();
                objectPools[id] = pools;
            }
            return pools;
        }

        // "Bullet" for Game.Bullet and for Game.Bullet<int>, as the shell names its element types.
        static string SimpleName(Type type)
        {
            string name = type.Name;
            int arity = name.IndexOf('`');
            return arity < 0 ? name : name.Substring(0, arity);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CreateObjectPool(ulong id, string poolName, int initSize, int maxSize, ulong prefab);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool HasPool(ulong id, string poolName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern SceneObject TakeObject(ulong id, string poolName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ReleaseObject(ulong id, string poolName, ulong go);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern SceneObject NextAvailableObject(ulong id, string poolName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void ReturnObjectToPool(ulong id, string poolName, string pool, ulong po);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int GetPoolSize(ulong id, string poolName, bool max);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern SceneObject GetPoolRoot(ulong id, string poolName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern ObjectTemplate GetPoolPrefab(ulong id, string poolName);
    }

    // A pool of the manager, by name: after CreatePool replaces it, this names the new pool.
    public sealed class GameObjectPool
    {
        readonly PoolMgr manager;
        public readonly string poolName;

        internal GameObjectPool(PoolMgr manager, string poolName)
        {
            this.manager = manager;
            this.poolName = poolName;
        }

        // The size limit given at creation; kept only.
        public int maxSize
        {
            get { return PoolMgr.GetPoolSize(manager.id, poolName, true); }
        }

        // The initial count; the pool never holds more.
        public int poolSize
        {
            get { return PoolMgr.GetPoolSize(manager.id, poolName, false); }
        }

        public Transform poolRoot
        {
            get { SceneObject root = PoolMgr.GetPoolRoot(manager.id, poolName); return root == null ? null : root.Transform; }
        }

        public ObjectTemplate poolObjectPrefab
        {
            get { return PoolMgr.GetPoolPrefab(manager.id, poolName); }
        }

        // The last parked object, activated; null (with a warning) when none is parked.
        public SceneObject NextAvailableObject()
        {
            return PoolMgr.NextAvailableObject(manager.id, poolName);
        }

        // Parks `po` when `pool` is this pool's name; otherwise logs the mistake and leaves `po` be.
        public void ReturnObjectToPool(string pool, SceneObject po)
        {
            PoolMgr.ReturnObjectToPool(manager.id, poolName, pool, ReferenceEquals(po, null) ? 0 : po.id);
        }
    }

    // Reusable elements of a script type. The pool never makes elements: they enter only through
    // Release, and Get hands back the one released last (an empty pool throws).
    public sealed class ObjectPool<T>
    {
        readonly Stack<T> m_Stack = new Stack<T>();
        readonly Action<T> m_ActionOnGet;
        readonly Action<T> m_ActionOnRelease;
        int handedOut;

        public ObjectPool(Action<T> actionOnGet, Action<T> actionOnRelease)
        {
            m_ActionOnGet = actionOnGet;
            m_ActionOnRelease = actionOnRelease;
        }

        // Every element the pool accounts for: the parked ones and those it handed out.
        public int countAll { get; private set; }

        public int countActive
        {
            get { return countAll - countInactive; }
        }

        public int countInactive
        {
            get { return m_Stack.Count; }
        }

        public T Get()
        {
            T element = m_Stack.Pop();
            ++handedOut;
            if (m_ActionOnGet != null) m_ActionOnGet(element);
            return element;
        }

        // Releasing the element that is already on top is logged, and it is then parked twice.
        public void Release(T element)
        {
            if (m_Stack.Count > 0 && EqualityComparer<T>.Default.Equals(m_Stack.Peek(), element))
                CLog.Error("Internal error. Trying to destroy object that is already released to pool.");
            // An element given back that the pool did not hand out is new to it.
            if (handedOut > 0)
                --handedOut;
            else
                ++countAll;
            if (m_ActionOnRelease != null) m_ActionOnRelease(element);
            m_Stack.Push(element);
        }
    }
}

namespace Veltra
{
    // How a pool is described in editor-set data; the shell itself reads none of it.
    [Serializable]
    public class PoolInfo
    {
        public string poolName;
        public ObjectTemplate prefab;
        public int poolSize;
        public bool fixedSize;
    }
}
