// hookling: play, `hookling verify` to replay every level's stored solution, or `hookling icon`.
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Icon.h"
#include "app/Verify.h"

#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    hk::CommandLine cl = hk::ParseCommandLine(argc, argv);
    if (cl.exitNow) return cl.exitStatus;
    if (cl.icon) return hk::WriteIcon(cl.iconPath, cl.iconSize);
    if (cl.verify) {
        // The verifier starts this very binary again; argv[0] may be a bare name from PATH.
        std::error_code ec;
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return hk::RunVerify(ec ? std::string(argv[0]) : self.string(), cl.verifyScenes, cl.verifyShapes);
    }
    return hk::RunGame(cl.launch);
}
