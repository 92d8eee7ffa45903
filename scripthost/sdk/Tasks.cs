// Script async methods on the shell's task system. `async CTask` and `async CTask<T>` methods run as
// tasks of the shell's tree: a C# CTask is a handle (the task node and the id of its use) to a task
// of the shell, and the builder operations the compiler emits are answered by the shell. A task is
// created cold as a child of the running task, starts when it is awaited (or run as a root), resumes
// inside the call that completes what it waits for, and stops with its parent; an exception that
// leaves its body stops the whole tree and reaches the root's stop handler with the script's
// message and stack.
//
// Awaiting a shell task or wait (RoutineBase.WaitForNextFrame, WaitForSeconds, ...) goes through
// AwaitOnCompleted and allocates nothing; a call of an async method boxes its state machine once.
// Awaiting anything else (a System.Threading.Tasks awaiter, Task.Yield) goes through
// AwaitUnsafeOnCompleted: the task resumes in the next drain of the main thread's posts. Awaiters
// that implement only INotifyCompletion, and not ICriticalNotifyCompletion, cannot be awaited.
//
// T of CTask<T> is bool or a reference type.
using System;
using System.Runtime.CompilerServices;
using System.Threading;
using Veltra.Tasks.Internal;

namespace Veltra.Tasks.Internal
{
    // What AwaitOnCompleted asks of a shell awaiter: the task to wait for.
    public interface IRoutineAwaiter
    {
        RoutineBase Routine { get; }
    }

    // The shell's side of the builder protocol. A task is named by its node and the id of that use
    // of the node; the shell raises InvalidOperationException for a task that went back to its pool.
    static class TaskCalls
    {
        // kind: 0 no result, 1 bool, 2 a reference.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr Create(int kind, out ulong id);
        // The shell reads `nextFrameRequest` after each step of the body (NextFrameRequest).
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetBody(IntPtr node, ulong id, int kind, IAsyncStateMachine stateMachine,
                                            ref IntPtr nextFrameRequest);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Start(IntPtr node, ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool IsCompleted(IntPtr node, ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool IsDead(IntPtr node, ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Stop(IntPtr node, ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void AwaitTask(IntPtr node, ulong id, IntPtr awaitedNode, ulong awaitedId);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Resume(IntPtr node, ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetResult(IntPtr node, ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetResultBool(IntPtr node, ulong id, bool result);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetResultObject(IntPtr node, ulong id, object result);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetResultBool(IntPtr node, ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern object GetResultObject(IntPtr node, ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetException(IntPtr node, ulong id, Exception exception);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr WaitForSeconds(float seconds, out ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr WaitForRealSeconds(float seconds, out ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr WaitUntil(Func<bool> condition, out ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr ApplicationManager();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern ulong Run(IntPtr manager, IntPtr node, ulong id, Action<Exception> onStop);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool HandleIsDead(IntPtr node, ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void HandleStop(IntPtr node, ulong id);
    }

    // Where the body being stepped asks for the next frame: it stores its node here as the last thing
    // its step does, and the shell, which was given the address of this field with the body, reads
    // and clears it when the step returns. This spares the hottest await an internal call. The
    // field holds no reference, so its storage lives outside the collected heap and stays put for
    // the domain's life.
    static class NextFrameRequest
    {
        internal static IntPtr node;
    }

    // The builder operations CTask and CTask<T> share. Script code is compiled for debugging, where
    // Mono inlines nothing: the paths taken at every await call no further methods than they must.
    static class Builder
    {
        internal static RoutineBase Create(int kind)
        {
            ulong id;
            IntPtr node = TaskCalls.Create(kind, out id);
            return new RoutineBase(node, id);
        }

        // The state machine is boxed once; the shell steps the box in place.
        internal static void Start<TStateMachine>(RoutineBase task, int kind, ref TStateMachine stateMachine)
            where TStateMachine : IAsyncStateMachine
        {
            TaskCalls.SetBody(task.node, task.id, kind, stateMachine, ref NextFrameRequest.node);
        }

        // What AwaitOnCompleted does for any task but a next-frame wait, whose request it makes in place.
        internal static void AwaitTask(RoutineBase task, RoutineBase awaited)
        {
            TaskCalls.AwaitTask(task.node, task.id, awaited.node, awaited.id);
        }

        // A foreign awaiter calls back on whatever thread it completes on; the task resumes on the
        // main thread, in the next drain of its posts, outside every other task's step.
        internal static void AwaitForeign<TAwaiter>(RoutineBase task, ref TAwaiter awaiter)
            where TAwaiter : ICriticalNotifyCompletion
        {
            awaiter.UnsafeOnCompleted(new ForeignResume(task).Post);
        }

        sealed class ForeignResume
        {
            static readonly SendOrPostCallback resume = state => ((ForeignResume)state).Resume();
            readonly RoutineBase task;

            internal ForeignResume(RoutineBase task) { this.task = task; }
            internal void Post() { ScriptThreads.PostToMainThread(resume, this); }
            void Resume() { TaskCalls.Resume(task.node, task.id); }
        }
    }

    // How a CTask<T> stores and reads its result in the shell: bool as bool, a reference as a
    // reference. Chosen once per T, so that no result is boxed.
    static class Results<T>
    {
        internal static readonly int Kind;
        internal static readonly Action<IntPtr, ulong, T> Set;
        internal static readonly Func<IntPtr, ulong, T> Get;

        static Results()
        {
            if (typeof(T) == typeof(bool))
            {
                Kind = 1;
                Set = (Action<IntPtr, ulong, T>)(object)new Action<IntPtr, ulong, bool>(TaskCalls.SetResultBool);
                Get = (Func<IntPtr, ulong, T>)(object)new Func<IntPtr, ulong, bool>(TaskCalls.GetResultBool);
            }
            else if (!typeof(T).IsValueType)
            {
                Kind = 2;
                Set = (Action<IntPtr, ulong, T>)(object)new Action<IntPtr, ulong, object>(TaskCalls.SetResultObject);
                Get = GetReference;
            }
            else
            {
                throw new NotSupportedException("CTask<" + typeof(T) + ">: a task's result is a bool or a reference");
            }
        }

        static T GetReference(IntPtr node, ulong id) { return (T)TaskCalls.GetResultObject(node, id); }
    }
}

namespace Veltra.Tasks
{
    // Any task, untyped: what CTask and CTask<T> convert to, and the home of the waits.
    public struct RoutineBase
    {
        public enum State { NotStarted = 0, Running = 1, Finished = 2 }

        // A next-frame wait is no task of its own while it is only awaited: awaiting it puts the
        // awaiting task itself on the task manager's next-frame list. Its node is null and its id
        // this one, which no task's use id ever reaches (ids count up from 1).
        internal const ulong NextFrameWaitId = ulong.MaxValue;
        // Not readonly, so that WaitForNextFrame fills a default value without calling a constructor.
        internal IntPtr node;
        internal ulong id;

        internal RoutineBase(IntPtr node, ulong id)
        {
            this.node = node;
            this.id = id;
        }

        public bool IsCompleted { get { return id != NextFrameWaitId && TaskCalls.IsCompleted(node, id); } }
        public bool IsDead { get { return id != NextFrameWaitId && TaskCalls.IsDead(node, id); } }

        // Stops the task and its tree; whoever awaited it is not resumed.
        public void Stop()
        {
            if (id != NextFrameWaitId) TaskCalls.Stop(node, id);
        }

        public static CTask WaitForNextFrame()
        {
            CTask wait = default(CTask);
            wait.routine.id = NextFrameWaitId;
            return wait;
        }

        // Finishes once the game time has advanced by `seconds`.
        public static CTask WaitForSeconds(float seconds)
        {
            ulong taskId;
            IntPtr task = TaskCalls.WaitForSeconds(seconds, out taskId);
            return new CTask(new RoutineBase(task, taskId));
        }

        // The same in real time since start-up, whatever the time scale.
        public static CTask WaitForRealSeconds(float seconds)
        {
            ulong taskId;
            IntPtr task = TaskCalls.WaitForRealSeconds(seconds, out taskId);
            return new CTask(new RoutineBase(task, taskId));
        }

        // Finishes once `condition` returns true; asked when started and then once a frame.
        public static CTask WaitUntil(Func<bool> condition)
        {
            ulong taskId;
            IntPtr task = TaskCalls.WaitUntil(condition, out taskId);
            return new CTask(new RoutineBase(task, taskId));
        }
    }

    [AsyncMethodBuilder(typeof(CTask))]
    public struct CTask : INotifyCompletion, IRoutineAwaiter
    {
        // Not readonly: see RoutineBase.WaitForNextFrame.
        internal RoutineBase routine;

        internal CTask(RoutineBase routine) { this.routine = routine; }

        public RoutineBase Routine { get { return routine; } }
        public bool IsCompleted
        {
            get { return routine.id != RoutineBase.NextFrameWaitId && TaskCalls.IsCompleted(routine.node, routine.id); }
        }
        public bool IsDead { get { return routine.IsDead; } }
        public void Stop() { routine.Stop(); }
        public static implicit operator RoutineBase(CTask task) { return task.routine; }

        // [Builder]
        public static CTask Create() { return new CTask(Builder.Create(0)); }
        public void Start<TStateMachine>(ref TStateMachine stateMachine) where TStateMachine : IAsyncStateMachine
        {
            Builder.Start(routine, 0, ref stateMachine);
        }
        public CTask Task { get { return this; } }
        public void SetStateMachine(IAsyncStateMachine stateMachine) {}
        public void SetResult() { TaskCalls.SetResult(routine.node, routine.id); }
        public void SetException(Exception exception) { TaskCalls.SetException(routine.node, routine.id, exception); }
        public void AwaitOnCompleted<TAwaiter, TStateMachine>(ref TAwaiter awaiter, ref TStateMachine stateMachine)
            where TAwaiter : INotifyCompletion, IRoutineAwaiter where TStateMachine : IAsyncStateMachine
        {
            RoutineBase awaited = awaiter.Routine;
            if (awaited.id == RoutineBase.NextFrameWaitId) NextFrameRequest.node = routine.node;
            else Builder.AwaitTask(routine, awaited);
        }
        public void AwaitUnsafeOnCompleted<TAwaiter, TStateMachine>(ref TAwaiter awaiter, ref TStateMachine stateMachine)
            where TAwaiter : ICriticalNotifyCompletion where TStateMachine : IAsyncStateMachine
        {
            Builder.AwaitForeign(routine, ref awaiter);
        }

        // [Awaitable and awaiter]
        public CTask GetAwaiter()
        {
            if (routine.id != RoutineBase.NextFrameWaitId) TaskCalls.Start(routine.node, routine.id);
            return this;
        }
        public void GetResult() {}
        // A task continues only tasks: await it from an async method instead.
        public void OnCompleted(Action continuation)
        {
            throw new NotSupportedException("a CTask resumes only the task that awaits it");
        }
    }

    [AsyncMethodBuilder(typeof(CTask<>))]
    public struct CTask<T> : INotifyCompletion, IRoutineAwaiter
    {
        readonly RoutineBase routine;

        internal CTask(RoutineBase routine) { this.routine = routine; }

        public RoutineBase Routine { get { return routine; } }
        public bool IsCompleted { get { return routine.IsCompleted; } }
        public bool IsDead { get { return routine.IsDead; } }
        public void Stop() { routine.Stop(); }
        public static implicit operator RoutineBase(CTask<T> task) { return task.routine; }

        // [Builder]
        public static CTask<T> Create() { return new CTask<T>(Builder.Create(Results<T>.Kind)); }
        public void Start<TStateMachine>(ref TStateMachine stateMachine) where TStateMachine : IAsyncStateMachine
        {
            Builder.Start(routine, Results<T>.Kind, ref stateMachine);
        }
        public CTask<T> Task { get { return this; } }
        public void SetStateMachine(IAsyncStateMachine stateMachine) {}
        public void SetResult(T result) { Results<T>.Set(routine.node, routine.id, result); }
        public void SetException(Exception exception) { TaskCalls.SetException(routine.node, routine.id, exception); }
        public void AwaitOnCompleted<TAwaiter, TStateMachine>(ref TAwaiter awaiter, ref TStateMachine stateMachine)
            where TAwaiter : INotifyCompletion, IRoutineAwaiter where TStateMachine : IAsyncStateMachine
        {
            RoutineBase awaited = awaiter.Routine;
            if (awaited.id == RoutineBase.NextFrameWaitId) NextFrameRequest.node = routine.node;
            else Builder.AwaitTask(routine, awaited);
        }
        public void AwaitUnsafeOnCompleted<TAwaiter, TStateMachine>(ref TAwaiter awaiter, ref TStateMachine stateMachine)
            where TAwaiter : ICriticalNotifyCompletion where TStateMachine : IAsyncStateMachine
        {
            Builder.AwaitForeign(routine, ref awaiter);
        }

        // [Awaitable and awaiter]
        public CTask<T> GetAwaiter()
        {
            TaskCalls.Start(routine.node, routine.id);
            return this;
        }
        public T GetResult() { return Results<T>.Get(routine.node, routine.id); }
        public void OnCompleted(Action continuation)
        {
            throw new NotSupportedException("a CTask resumes only the task that awaits it");
        }
    }

    // Lets the starter of a root task ask whether it is alive and stop it.
    public struct CTaskHandle
    {
        readonly IntPtr node;
        readonly ulong id;

        internal CTaskHandle(IntPtr node, ulong id)
        {
            this.node = node;
            this.id = id;
        }

        public bool IsDead { get { return TaskCalls.HandleIsDead(node, id); } }
        public void Stop() { TaskCalls.HandleStop(node, id); }
    }

    // A task manager of the shell: owns root tasks and the next-frame waits below them.
    public sealed class RoutineManager
    {
        readonly IntPtr manager;

        internal RoutineManager(IntPtr manager) { this.manager = manager; }

        // Registers `task` as a root and steps it at once. Its exceptions are written to the log.
        public CTaskHandle Run(CTask task) { return Run(task, null); }

        // The same with a stop handler: `onStop` is called once when the root stops, with the
        // exception that ended its tree (the script's own, or a System.Exception with the shell's
        // message), or null when it finished or was stopped. Null: the log, as above.
        public CTaskHandle Run(CTask task, Action<Exception> onStop)
        {
            RoutineBase routine = task;
            ulong id = TaskCalls.Run(manager, routine.node, routine.id, onStop);
            return new CTaskHandle(routine.node, id);
        }
    }
}

namespace Veltra
{
    // The application's task manager.
    public sealed class CTaskMgr
    {
        Tasks.RoutineManager manager;

        internal CTaskMgr() {}

        public Tasks.RoutineManager Manager
        {
            get
            {
                if (manager == null) manager = new Tasks.RoutineManager(Tasks.Internal.TaskCalls.ApplicationManager());
                return manager;
            }
        }
    }
}

namespace Engine
{
    // A wait object whose owner decides, once a frame, whether it is still waiting.
    public abstract class CustomWait
    {
        public abstract bool keepWaiting { get; }
    }
}

namespace Veltra.Tasks
{
    public static partial class RoutineExtensions
    {
        // `await customWait`: finishes once its keepWaiting is false, asked when started and then
        // once a frame.
        public static CTask GetAwaiter(this Engine.CustomWait customWait)
        {
            return RoutineBase.WaitUntil(() => !customWait.keepWaiting).GetAwaiter();
        }
    }
}
