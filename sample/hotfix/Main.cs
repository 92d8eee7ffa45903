// The hot-fix entry: the shell calls Start once after loading the assembly and Update every frame
// after that with the frame's delta time.
using Veltra;

namespace HotFix_Tarvik
{
    public static class Main
    {
        // One progress line every this many frames keeps the log readable at 60 frames a second.
        const int FramesPerReport = 600;

        static int frameCount;
        static double elapsedSeconds;

        public static void Start()
        {
            frameCount = 0;
            elapsedSeconds = 0;
            Veltra.CLog.Sys("HotFix_Tarvik started on resource version " + Mgr.VersionCheck.ResVersion);
            Mgr.Task.Manager.Run(SampleGame.Run());
        }

        public static void Update(float deltaTime)
        {
            frameCount++;
            elapsedSeconds += deltaTime;
            if (frameCount % FramesPerReport == 0)
                CLog.Log("HotFix_Tarvik: " + frameCount + " frames in " + elapsedSeconds.ToString("F1") + " s");
        }

        public static int FrameCount()
        {
            return frameCount;
        }

        public static double ElapsedSeconds()
        {
            return elapsedSeconds;
        }
    }
}
