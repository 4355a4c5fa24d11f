<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ConcentrationIntervalComputer</name>
    <message>
        <source>C stock (cp/uL - log)</source>
        <translation>原液浓度 (拷贝/µL - 对数)</translation>
    </message>
    <message>
        <source>C stock (cp/uL - linear)</source>
        <translation>原液浓度 (拷贝/µL - 线性)</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui</name>
    <message>
        <source>Protocol name</source>
        <translation>方案名称</translation>
    </message>
    <message>
        <source>Altitude profile</source>
        <translation>海拔配置</translation>
    </message>
    <message>
        <source>Thermocycling program</source>
        <translation>热循环程序</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::AnalyseDataPlotsWidget</name>
    <message>
        <source>New Population</source>
        <translation>新群体</translation>
    </message>
    <message>
        <source>3D dot plot</source>
        <translation>3D 散点图</translation>
    </message>
    <message>
        <source>Histogram</source>
        <translation>直方图</translation>
    </message>
    <message>
        <source>1D dot plot</source>
        <translation>1D 散点图</translation>
    </message>
    <message>
        <source>2D dot plot</source>
        <translation>2D 散点图</translation>
    </message>
    <message>
        <source>Population Editor</source>
        <translation>群体编辑器</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::CentralScreen</name>
    <message>
        <source>QUALITY CONTROL</source>
        <translation>质量控制</translation>
    </message>
    <message>
        <source>QC
Output</source>
        <translation>质控输出</translation>
    </message>
    <message>
        <source>SETUP</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Edit
Experiment</source>
        <translation>编辑实验</translation>
    </message>
    <message>
        <source>Compensate
Spillover</source>
        <translation>荧光溢出补偿</translation>
    </message>
    <message>
        <source>ANALYZE DATA</source>
        <translation>数据分析</translation>
    </message>
    <message>
        <source>Plots And
Populations</source>
        <translation>散点图与群体</translation>
    </message>
    <message>
        <source>Explore
Vessims</source>
        <translation>浏览腔室</translation>
    </message>
    <message>
        <source>VIEW RESULTS</source>
        <translation>查看结果</translation>
    </message>
    <message>
        <source>Result
Table</source>
        <translation>结果表格</translation>
    </message>
    <message>
        <source>Advanced
Graphs</source>
        <translation>高级图表</translation>
    </message>
    <message>
        <source>POST PROCESSING</source>
        <translation>后处理</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>EXPORT</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Unable to export the plots</source>
        <translation>无法导出图表</translation>
    </message>
    <message>
        <source>The current experiment is modified.
Do you want to save it before opening another one?</source>
        <translation>当前实验已修改。
是否在打开其他实验之前保存？</translation>
    </message>
    <message>
        <source>Select an experiment to load</source>
        <translation>选择要加载的实验</translation>
    </message>
    <message>
        <source>Unable to load experiment</source>
        <translation>无法加载实验</translation>
    </message>
    <message>
        <source>Select an experiment to add</source>
        <translation>选择要添加的实验</translation>
    </message>
    <message>
        <source>Unable to add experiment</source>
        <translation>无法添加实验</translation>
    </message>
    <message>
        <source>Unable to save experiment</source>
        <translation>无法保存实验</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Do you want to compute new thresholds?</source>
        <translation>是否计算新的阈值？</translation>
    </message>
    <message>
        <source>Unable to apply compensation</source>
        <translation>无法应用补偿</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ChamberDisplay</name>
    <message>
        <source>Dotplot Color mode</source>
        <translation>散点图颜色模式</translation>
    </message>
    <message>
        <source>Population opacity</source>
        <translation>群体不透明度</translation>
    </message>
    <message>
        <source>Channel Selection</source>
        <translation>通道选择</translation>
    </message>
    <message>
        <source>Droplet Exclusion</source>
        <translation>微滴排除</translation>
    </message>
    <message>
        <source>Use right mouse button click to select a droplet to eliminate.</source>
        <translation>单击鼠标右键选择要排除的微滴。</translation>
    </message>
    <message>
        <source>Exclude</source>
        <translation>排除</translation>
    </message>
    <message>
        <source>Eliminate a detected droplet that has been selected with right mouse button click</source>
        <translation>排除用鼠标右键选中的已检测微滴</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancel modification and displays the currenlt.</source>
        <translation>取消修改并显示当前状态。</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Restore all eliminated droplets to their initial state</source>
        <translation>将所有已排除的微滴恢复到初始状态</translation>
    </message>
    <message>
        <source>Exclude displayed population</source>
        <translation>排除显示的群体</translation>
    </message>
    <message>
        <source>Turns the displayed population into exclusions</source>
        <translation>将显示的群体转为排除</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::CompensationChamberSelection</name>
    <message>
        <source>Select the chambers involved in compensation calibration :</source>
        <translation>选择参与补偿校准的腔室：</translation>
    </message>
    <message>
        <source>Validate chambers</source>
        <translation>确认腔室</translation>
    </message>
    <message>
        <source>Types</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>The same chamber should not be selected for 2 different controls.</source>
        <translation>同一腔室不应被选为两个不同的对照。</translation>
    </message>
    <message>
        <source>Please select at least one chamber per PTC.</source>
        <translation>请为每个阳性对照 (PTC) 至少选择一个腔室。</translation>
    </message>
    <message>
        <source>You&apos;re about to perform a duplex compensation, do you want to continue?</source>
        <translation>即将执行双重补偿，是否继续？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::CompensationThresholdSelectionWidget</name>
    <message>
        <source>Compute compensation</source>
        <translation>计算补偿</translation>
    </message>
    <message>
        <source>Threshold:</source>
        <translation>阈值：</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::CompensationWidget2d</name>
    <message>
        <source>Plots Navigation</source>
        <translation>图表导航</translation>
    </message>
    <message>
        <source>Spillover Compensation</source>
        <translation>荧光溢出补偿</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Compute</source>
        <translation>计算</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Edited matrix: %1</source>
        <translation>已编辑的矩阵：%1</translation>
    </message>
    <message>
        <source>Current compensation matrix: %1</source>
        <translation>当前补偿矩阵：%1</translation>
    </message>
    <message>
        <source>NTC</source>
        <translation>NTC</translation>
    </message>
    <message>
        <source>Select a compensation matrix to load</source>
        <translation>选择要加载的补偿矩阵</translation>
    </message>
    <message>
        <source>Unable to load compensation matrix</source>
        <translation>无法加载补偿矩阵</translation>
    </message>
    <message>
        <source>Impossible to compute compensation when a matrix is already applied</source>
        <translation>已应用矩阵时无法计算补偿</translation>
    </message>
    <message>
        <source>Unable to compute compensation</source>
        <translation>无法计算补偿</translation>
    </message>
    <message>
        <source>Select a file to save the compensation</source>
        <translation>选择保存补偿的文件</translation>
    </message>
    <message>
        <source>Unable to save compensation matrix: %1</source>
        <translation>无法保存补偿矩阵：%1</translation>
    </message>
    <message>
        <source>Singular matrix entered</source>
        <translation>输入的矩阵为奇异矩阵</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Dotplot1dWidget</name>
    <message>
        <source>An image has failed to be saved into the Temp directory. Possible wrong file name format.
Current file name: &apos;%1&apos;</source>
        <translation>无法将图像保存到临时目录，文件名格式可能有误。
当前文件名：&apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Dotplot2dWidget</name>
    <message>
        <source>An error has occured during 2D dot plot export. </source>
        <translation>导出 2D 散点图时出错。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Dotplot3dWidget</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Lines Width</source>
        <translation>线宽</translation>
    </message>
    <message>
        <source>Points Size</source>
        <translation>点大小</translation>
    </message>
    <message>
        <source>X Channel Source</source>
        <translation>X 轴通道</translation>
    </message>
    <message>
        <source>Xmin</source>
        <translation>X 最小值</translation>
    </message>
    <message>
        <source>Xmax</source>
        <translation>X 最大值</translation>
    </message>
    <message>
        <source>Y Channel Source</source>
        <translation>Y 轴通道</translation>
    </message>
    <message>
        <source>Ymin</source>
        <translation>Y 最小值</translation>
    </message>
    <message>
        <source>Ymax</source>
        <translation>Y 最大值</translation>
    </message>
    <message>
        <source>Z Channel Source</source>
        <translation>Z 轴通道</translation>
    </message>
    <message>
        <source>Zmin</source>
        <translation>Z 最小值</translation>
    </message>
    <message>
        <source>Zmax</source>
        <translation>Z 最大值</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::EditDataWidget</name>
    <message>
        <source>This chamber will be removed from this experiment. Do you confirm?</source>
        <translation>此腔室将从实验中移除。是否确认？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>These %1 chambers will be removed from this experiment. Do you confirm?</source>
        <translation>这 %1 个腔室将从实验中移除。是否确认？</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExperimentMvc::EditionView</name>
    <message>
        <source>Move Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Pool</source>
        <translation>合并</translation>
    </message>
    <message>
        <source>Add Chamber(s)</source>
        <translation>添加腔室</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Unpool</source>
        <translation>取消合并</translation>
    </message>
    <message>
        <source>Remove Chamber(s)</source>
        <translation>移除腔室</translation>
    </message>
    <message>
        <source>Some chambers selected for pooling share different settings (dilution,comment,type...). If you proceed they will all be set to the context of the first selected chamber.</source>
        <translation>选中合并的腔室设置不同（稀释度、备注、类型等）。如果继续，它们都将采用第一个选中腔室的设置。</translation>
    </message>
    <message>
        <source>Proceed</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExperimentMvc::PostProcResultsTable</name>
    <message>
        <source>Display/hide additionnal columns.</source>
        <translation>显示/隐藏更多列。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExperimentMvc::ViewResultsTable</name>
    <message>
        <source>Display/hide additionnal columns.</source>
        <translation>显示/隐藏更多列。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExperimentalDetailsEditionWidget</name>
    <message>
        <source>Assay structure</source>
        <translation>检测结构</translation>
    </message>
    <message>
        <source>FluorophoreID</source>
        <translation>荧光染料 ID</translation>
    </message>
    <message>
        <source>Target ID</source>
        <translation>靶标 ID</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExploreChamberDisplay</name>
    <message>
        <source>Select a population or a zone in the dotplot
to reveal the droplets.</source>
        <translation>在散点图中选择一个群体或区域
以显示其微滴。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExportTabs</name>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Premium Report</source>
        <translation>高级报告</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExportWidget</name>
    <message>
        <source>Please select the file type you wish to export to: </source>
        <translation>请选择要导出的文件类型：</translation>
    </message>
    <message>
        <source>.csv</source>
        <translation>.csv</translation>
    </message>
    <message>
        <source>.xlsx</source>
        <translation>.xlsx</translation>
    </message>
    <message>
        <source>Please select the elements you wish to export: </source>
        <translation>请选择要导出的内容：</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>For Research Use Only: Not for use in diagnostic procedures.</source>
        <translation>仅供科研使用：不用于诊断程序。</translation>
    </message>
    <message>
        <source>Experiment Context Data</source>
        <translation>实验背景数据</translation>
    </message>
    <message>
        <source>Chamber Context Data</source>
        <translation>腔室背景数据</translation>
    </message>
    <message>
        <source>Result Data</source>
        <translation>结果数据</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>签名</translation>
    </message>
    <message>
        <source>Zoning And Population Data</source>
        <translation>区域与群体数据</translation>
    </message>
    <message>
        <source>Spillover compensation file</source>
        <translation>荧光溢出补偿文件</translation>
    </message>
    <message>
        <source>QC indicators</source>
        <translation>质控指标</translation>
    </message>
    <message>
        <source>Droplet-Level Data</source>
        <translation>微滴级数据</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>图像</translation>
    </message>
    <message>
        <source>Plots</source>
        <translation>图表</translation>
    </message>
    <message>
        <source>Plot Settings File (.lmp)</source>
        <translation>图表设置文件 (.lmp)</translation>
    </message>
    <message>
        <source>Populations Analysis Result (.lma)</source>
        <translation>群体分析结果 (.lma)</translation>
    </message>
    <message>
        <source>Chamber choice</source>
        <translation>腔室选择</translation>
    </message>
    <message>
        <source>Select a directory to export to.</source>
        <translation>选择导出目录。</translation>
    </message>
    <message>
        <source>Please enter a valid filename</source>
        <translation>请输入有效的文件名</translation>
    </message>
    <message>
        <source>Selected directory does not exist</source>
        <translation>所选目录不存在</translation>
    </message>
    <message>
        <source>An export with the same filename already exist, proceed anyway ?</source>
        <translation>已存在同名的导出，仍要继续吗？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>An electronic signature is required for the export.</source>
        <translation>导出需要电子签名。</translation>
    </message>
    <message>
        <source>No compensation applied. Do you wish to continue?</source>
        <translation>未应用补偿。是否继续？</translation>
    </message>
    <message>
        <source>The experiment has no name to export under.</source>
        <translation>实验没有可用于导出的名称。</translation>
    </message>
    <message>
        <source>Unable to create directory %1</source>
        <translation>无法创建目录 %1</translation>
    </message>
    <message>
        <source>Plots</source>
        <comment>directory name where dot plots are exported</comment>
        <translation>图表</translation>
    </message>
    <message>
        <source>Unable to export data: 
</source>
        <translation>无法导出数据：
</translation>
    </message>
    <message>
        <source>Export done.</source>
        <translation>导出完成。</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::HistogramPlotsWidget</name>
    <message>
        <source>An image has failed to be saved into the Temp directory. Possible wrong file name format.
Current file name: &apos;%1&apos;</source>
        <translation>无法将图像保存到临时目录，文件名格式可能有误。
当前文件名：&apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::HomePage</name>
    <message>
        <source>Welcome to</source>
        <translation>欢迎使用</translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Recent files:</source>
        <translation>最近的文件：</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>用户手册</translation>
    </message>
    <message>
        <source>EXPERIMENTS</source>
        <translation>实验</translation>
    </message>
    <message>
        <source>GETTING STARTED</source>
        <translation>入门</translation>
    </message>
    <message>
        <source>This file has been renamed, moved or deleted.</source>
        <translation>此文件已被重命名、移动或删除。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::IoMenuProcessor</name>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>Unable to load lma file : </source>
        <translation>无法加载 lma 文件：</translation>
    </message>
    <message>
        <source>Load .lma file</source>
        <translation>加载 .lma 文件</translation>
    </message>
    <message>
        <source>Lumet Analysis file (*.lma)</source>
        <translation>Lumet 分析文件 (*.lma)</translation>
    </message>
    <message>
        <source>Invalid .lma file</source>
        <translation>无效的 .lma 文件</translation>
    </message>
    <message>
        <source>Save .lma file</source>
        <translation>保存 .lma 文件</translation>
    </message>
    <message>
        <source>Unable to save lma file : </source>
        <translation>无法保存 lma 文件：</translation>
    </message>
    <message>
        <source>Unable to load lmm file : </source>
        <translation>无法加载 lmm 文件：</translation>
    </message>
    <message>
        <source>Load .lmm file</source>
        <translation>加载 .lmm 文件</translation>
    </message>
    <message>
        <source>Lumet Compensation file (*.lmm)</source>
        <translation>Lumet 补偿文件 (*.lmm)</translation>
    </message>
    <message>
        <source>Save .lmm file</source>
        <translation>保存 .lmm 文件</translation>
    </message>
    <message>
        <source>Unable to save lmm file : </source>
        <translation>无法保存 lmm 文件：</translation>
    </message>
    <message>
        <source>Unable to load lmp file : </source>
        <translation>无法加载 lmp 文件：</translation>
    </message>
    <message>
        <source>Load .lmp file</source>
        <translation>加载 .lmp 文件</translation>
    </message>
    <message>
        <source>Lumet Plot Settings file (*.lmp)</source>
        <translation>Lumet 图表设置文件 (*.lmp)</translation>
    </message>
    <message>
        <source>Invalid .lmp file</source>
        <translation>无效的 .lmp 文件</translation>
    </message>
    <message>
        <source>Save .lmp file</source>
        <translation>保存 .lmp 文件</translation>
    </message>
    <message>
        <source>Unable to save lmp file : </source>
        <translation>无法保存 lmp 文件：</translation>
    </message>
    <message>
        <source>Save .lmx template file</source>
        <translation>保存 .lmx 模板文件</translation>
    </message>
    <message>
        <source>Lumet Template file (*.lmx)</source>
        <translation>Lumet 模板文件 (*.lmx)</translation>
    </message>
    <message>
        <source>Unable to save lmx template file : </source>
        <translation>无法保存 lmx 模板文件：</translation>
    </message>
    <message>
        <source>Unable to save pdf report file. Reported error: %1</source>
        <translation>无法保存 PDF 报告文件。错误信息：%1</translation>
    </message>
    <message>
        <source>Save .pdf file</source>
        <translation>保存 .pdf 文件</translation>
    </message>
    <message>
        <source>Pdf files (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>The PDF report has been successfully generated.</source>
        <translation>PDF 报告已成功生成。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::LanguagePopup</name>
    <message>
        <source>Language selection</source>
        <translation>语言选择</translation>
    </message>
    <message>
        <source>Please restart the application to apply changes</source>
        <translation>请重新启动应用程序以应用更改</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::LinearLogWidget</name>
    <message>
        <source>Select log or linear scale for your graph axis</source>
        <translation>为图表坐标轴选择对数或线性刻度</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Population</source>
        <translation>群体</translation>
    </message>
    <message>
        <source>Linear Scale</source>
        <translation>线性刻度</translation>
    </message>
    <message>
        <source>Log Scale</source>
        <translation>对数刻度</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::MainWindow</name>
    <message>
        <source>Unable to load file extension with the application</source>
        <translation>应用程序无法加载此文件扩展名</translation>
    </message>
    <message>
        <source>The current experiment is modified.
Do you want to save it before exiting?</source>
        <translation>当前实验已修改。
是否在退出前保存？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Do you wish to open this experiment : %1, or add its chamber to the current experiment ?)</source>
        <translation>要打开此实验：%1，还是将其腔室添加到当前实验？</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>The current experiment is modified.
Do you want to save it before opening another one?</source>
        <translation>当前实验已修改。
是否在打开其他实验之前保存？</translation>
    </message>
    <message>
        <source>Confirm that the application shall be closed without saving. All modifications not saved will be lost</source>
        <translation>确认不保存即关闭应用程序。所有未保存的修改都将丢失</translation>
    </message>
    <message>
        <source>You are not allowed to add chambers to this experiment.</source>
        <translation>您无权向此实验添加腔室。</translation>
    </message>
    <message>
        <source>You are not allowed to load a compensation into this experiment.</source>
        <translation>您无权向此实验加载补偿。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::MenuLabel</name>
    <message>
        <source>I/O</source>
        <translation>I/O</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Compensation (.lmm)</source>
        <translation>补偿 (.lmm)</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>Plots Config (.lmp)</source>
        <translation>图表配置 (.lmp)</translation>
    </message>
    <message>
        <source>Analysis Config (.lma)</source>
        <translation>分析配置 (.lma)</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PendingPlotPage</name>
    <message>
        <source>No chamber selected</source>
        <translation>未选择腔室</translation>
    </message>
    <message numerus="yes">
        <source>%n chamber(s) selected</source>
        <translation>
            <numerusform>已选择 %n 个腔室</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PlotPages</name>
    <message>
        <source>Unable to create the export folder &apos;%1&apos;.</source>
        <translation>无法创建导出文件夹 &apos;%1&apos;。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PolygonsWidget</name>
    <message>
        <source>Polygon Zoning</source>
        <translation>多边形分区</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Auto Population Creation</source>
        <translation>自动创建群体</translation>
    </message>
    <message>
        <source>Populations</source>
        <translation>群体</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PopulationImages</name>
    <message>
        <source>Unable to create directory %1</source>
        <translation>无法创建目录 %1</translation>
    </message>
    <message>
        <source>Unable to write the plot %1</source>
        <translation>无法写入图表 %1</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Populations::PopulationAttributesPopup</name>
    <message>
        <source>Population Attributes</source>
        <translation>群体属性</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>This population name already exists.</source>
        <translation>此群体名称已存在。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Populations::PopulationEditor</name>
    <message>
        <source>Populations</source>
        <translation>群体</translation>
    </message>
    <message>
        <source>Add Population</source>
        <translation>添加群体</translation>
    </message>
    <message>
        <source>Remove Population</source>
        <translation>移除群体</translation>
    </message>
    <message>
        <source>EDIT</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>APPLY</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>What is that?</source>
        <translation>这是什么？</translation>
    </message>
    <message>
        <source>Edit Negatives</source>
        <translation>编辑阴性</translation>
    </message>
    <message>
        <source>Restore Default</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>By default, negative droplets are those not belonging to the positive population. Otherwise, a specific combination of zones can be selected to define the negative droplets.</source>
        <translation>默认情况下，阴性微滴是不属于阳性群体的微滴。也可以选择特定的区域组合来定义阴性微滴。</translation>
    </message>
    <message>
        <source>Need to define specific negative droplets?</source>
        <translation>需要定义特定的阴性微滴吗？</translation>
    </message>
    <message>
        <source>New Population</source>
        <translation>新群体</translation>
    </message>
    <message>
        <source>Are you sure not to define any negative droplet ?</source>
        <translation>确定不定义任何阴性微滴吗？</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this population?</source>
        <translation>确定要移除此群体吗？</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Populations::ZoneSelector</name>
    <message>
        <source>Zones</source>
        <translation>区域</translation>
    </message>
    <message>
        <source>Triplex Rosace</source>
        <translation>三重玫瑰图</translation>
    </message>
    <message>
        <source>2D Dotplot</source>
        <translation>2D 散点图</translation>
    </message>
    <message>
        <source>3D Dotplot</source>
        <translation>3D 散点图</translation>
    </message>
    <message>
        <source>Positivity Combination</source>
        <translation>阳性组合</translation>
    </message>
    <message>
        <source>Zones List :</source>
        <translation>区域列表：</translation>
    </message>
    <message>
        <source>This Rosace mode is available only for 3-color Red-Blue-Green experiments and for &apos;Lines&apos; thresholding mode.
Provides an easy selection of the positives and negatives zones.</source>
        <translation>此玫瑰图模式仅适用于红-蓝-绿三色实验及“直线”阈值模式。
可方便地选择阳性和阴性区域。</translation>
    </message>
    <message>
        <source>This viewer mode is available only for for experiments using &apos;Lines&apos; thresholding mode.
Provides an easy selection of the positives and negatives zones per channel.</source>
        <translation>此查看模式仅适用于使用“直线”阈值模式的实验。
可按通道方便地选择阳性和阴性区域。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Populations::ZonesPosititySelector</name>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>阳性</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>阴性</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>未定义</translation>
    </message>
    <message>
        <source>Warning: you selected some multiple zones
that can not be rendered with this simple positive/negative display.</source>
        <translation>警告：您选择了多个区域，
无法用此简单的阳性/阴性显示呈现。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PostProcLinkageAnalysisEdition</name>
    <message>
        <source>Please select the channels used for the linkage analysis assay.</source>
        <translation>请选择连锁分析检测所用的通道。</translation>
    </message>
    <message>
        <source>Advice: ordering the channels according to their positon on the intact gene fragment will improve the result readabillty</source>
        <translation>建议：按通道在完整基因片段上的位置排序，可使结果更易读</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PostProcSetup</name>
    <message>
        <source>APPLY</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>RESET</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>No population detected in the experiment, it is not possible to apply any change</source>
        <translation>实验中未检测到群体，无法应用任何更改</translation>
    </message>
    <message>
        <source>The post processing could not be applied</source>
        <translation>无法应用后处理</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PostProcSetupSettings</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Add population to processing</source>
        <translation>将群体加入处理</translation>
    </message>
    <message>
        <source>Use same reference for all targets</source>
        <translation>所有靶标使用相同的参照</translation>
    </message>
    <message>
        <source>Select a custom reference per target</source>
        <translation>为每个靶标选择自定义参照</translation>
    </message>
    <message>
        <source>Remove selection</source>
        <translation>移除选择</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PostProcSetupTypes</name>
    <message>
        <source>Post-Processing Type</source>
        <translation>后处理类型</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Copy Number Variation (CNV)</source>
        <translation>拷贝数变异 (CNV)</translation>
    </message>
    <message>
        <source>Mutant Allelic Fraction (MAF)</source>
        <translation>突变等位基因频率 (MAF)</translation>
    </message>
    <message>
        <source>Gene Expression (GEX)</source>
        <translation>基因表达 (GEX)</translation>
    </message>
    <message>
        <source>Linkage Analysis</source>
        <translation>连锁分析</translation>
    </message>
    <message>
        <source>Post-Processing mode set to None</source>
        <translation>后处理模式已设为无</translation>
    </message>
    <message>
        <source>Post-Processing mode set to CNV</source>
        <translation>后处理模式已设为 CNV</translation>
    </message>
    <message>
        <source>Post-Processing mode set to MAF</source>
        <translation>后处理模式已设为 MAF</translation>
    </message>
    <message>
        <source>Post-Processing mode set to GEX</source>
        <translation>后处理模式已设为 GEX</translation>
    </message>
    <message>
        <source>Impossible to perform a linkage analysis when using polygons, please review the zoning parameters.</source>
        <translation>使用多边形时无法进行连锁分析，请检查分区参数。</translation>
    </message>
    <message>
        <source>Post-Processing mode set to Linkage Analysis</source>
        <translation>后处理模式已设为连锁分析</translation>
    </message>
    <message>
        <source>No post processing defined.
Only the Result Table with absolute quantification results is available.</source>
        <translation>未定义后处理。
仅提供包含绝对定量结果的结果表格。</translation>
    </message>
    <message>
        <source>The Copy Number Variation (CNV)  is the ratio of the targeted gene (Ctarget) versus
the reference gene (Cref)times the copy number of the reference species in the genome (CNref).</source>
        <translation>拷贝数变异 (CNV) 是靶基因浓度 (Ctarget) 与参照基因浓度 (Cref) 之比，乘以参照物种在基因组中的拷贝数 (CNref)。</translation>
    </message>
    <message>
        <source>The Mutant Allele Frequency (MAF) is the ratio of the mutant gene concentration (Ctarget)
versus the total concentration of both  the mutant and the wild type (Cref).</source>
        <translation>突变等位基因频率 (MAF) 是突变基因浓度 (Ctarget) 与突变型和野生型 (Cref) 总浓度之比。</translation>
    </message>
    <message>
        <source>Gene EXpression (GEX) is the normalization of the target concentration (Ctarget) versus the concentration 
of the reference gene (Cref) or the geometric mean of several reference genes.</source>
        <translation>基因表达 (GEX) 是将靶标浓度 (Ctarget) 以参照基因浓度 (Cref) 或多个参照基因浓度的几何平均值进行归一化。</translation>
    </message>
    <message>
        <source>Linkage data Analysis allows to determine the relative abundance of an intact
fragment of interest versus the relative abundance of fragmented populations.
Linkage Analysis Calculation in the Post Processing feature is done using Dilution Factor = 1</source>
        <translation>连锁数据分析用于确定目标完整片段相对于片段化群体的相对丰度。
后处理中的连锁分析计算使用稀释因子 = 1</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::PostProcessingEditionDelegates::ReferenceListDelegate</name>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::QCChamberWidget</name>
    <message>
        <source>Channel Selection</source>
        <translation>通道选择</translation>
    </message>
    <message>
        <source>Exclude</source>
        <translation>排除</translation>
    </message>
    <message>
        <source>Eliminate a detected droplet that has been selected with right mouse button click</source>
        <translation>排除用鼠标右键选中的已检测微滴</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancel modification and displays the currenlt.</source>
        <translation>取消修改并显示当前状态。</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Restore all eliminated droplets to their initial state</source>
        <translation>将所有已排除的微滴恢复到初始状态</translation>
    </message>
    <message>
        <source>Droplet Exclusion</source>
        <translation>微滴排除</translation>
    </message>
    <message>
        <source>Use right mouse button click to select a droplet to eliminate.</source>
        <translation>单击鼠标右键选择要排除的微滴。</translation>
    </message>
    <message>
        <source>Show All</source>
        <translation>全部显示</translation>
    </message>
    <message>
        <source>Artifact</source>
        <translation>伪影</translation>
    </message>
    <message>
        <source>Negative Droplet</source>
        <translation>阴性微滴</translation>
    </message>
    <message>
        <source>Positive Droplet</source>
        <translation>阳性微滴</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>图例</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::QualityFlagsWidget</name>
    <message>
        <source>Nb Analyzable Droplets</source>
        <translation>可分析微滴数</translation>
    </message>
    <message>
        <source>Nb Saturated Objects</source>
        <translation>饱和对象数</translation>
    </message>
    <message>
        <source>Separability</source>
        <translation>可分离性</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ReportPanel</name>
    <message>
        <source>Electronic Signature</source>
        <translation>电子签名</translation>
    </message>
    <message>
        <source>Premium Reporting</source>
        <translation>高级报告</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Generate Report</source>
        <translation>生成报告</translation>
    </message>
    <message>
        <source>Include audit trail information</source>
        <translation>包含审计追踪信息</translation>
    </message>
    <message>
        <source>Include individual chamber report</source>
        <translation>包含单个腔室报告</translation>
    </message>
    <message>
        <source>Audit Trail</source>
        <translation>审计追踪</translation>
    </message>
    <message>
        <source>PDF Report</source>
        <translation>PDF 报告</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ScanningParametersWidget</name>
    <message>
        <source>Instrument type: </source>
        <translation>仪器类型：</translation>
    </message>
    <message>
        <source>Mix Name: </source>
        <translation>混合液名称：</translation>
    </message>
    <message>
        <source>Chip Type: </source>
        <translation>芯片类型：</translation>
    </message>
    <message>
        <source>View Protocols</source>
        <translation>查看方案</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>方案</translation>
    </message>
    <message>
        <source>Display all the protocols in the experiment</source>
        <translation>显示实验中的所有方案</translation>
    </message>
    <message>
        <source>Exposure times:</source>
        <translation>曝光时间：</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::SignatureAdaptor</name>
    <message>
        <source>n.a.</source>
        <translation>不适用</translation>
    </message>
    <message>
        <source>Error: Unable to sign</source>
        <translation>错误：无法签名</translation>
    </message>
    <message>
        <source>Error: Unable to unsign.</source>
        <translation>错误：无法撤销签名。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::SignaturePage</name>
    <message>
        <source>Electronic Signature Status:</source>
        <translation>电子签名状态：</translation>
    </message>
    <message>
        <source>User: </source>
        <translation>用户：</translation>
    </message>
    <message>
        <source>Meaning: n.a.</source>
        <translation>含义：不适用</translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>日期：</translation>
    </message>
    <message>
        <source>Sample Validity:</source>
        <translation>样本有效性：</translation>
    </message>
    <message>
        <source>    Perform Electronic Signature    </source>
        <translation>    执行电子签名    </translation>
    </message>
    <message>
        <source>Meaning of signature:</source>
        <translation>签名含义：</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>签名</translation>
    </message>
    <message>
        <source>With the electronic signature the user acknowledges full accountability and responsibility for all actions initiated to generate the reported Quorin results.</source>
        <translation>通过电子签名，用户确认对为生成所报告的 Quorin 结果而发起的所有操作承担全部责任。</translation>
    </message>
    <message>
        <source>Meaning: </source>
        <translation>含义：</translation>
    </message>
    <message>
        <source> sample(s) in the experiment: </source>
        <translation> 个样本在实验中：</translation>
    </message>
    <message>
        <source> sample(s) flagged as valid</source>
        <translation> 个样本标记为有效</translation>
    </message>
    <message>
        <source> sample(s) flagged as invalid</source>
        <translation> 个样本标记为无效</translation>
    </message>
    <message>
        <source> sample(s) not flagged</source>
        <translation> 个样本未标记</translation>
    </message>
    <message>
        <source>Permission Denied.</source>
        <translation>权限被拒绝。</translation>
    </message>
    <message>
        <source>No sample present in this experiment.</source>
        <translation>此实验中没有样本。</translation>
    </message>
    <message>
        <source>All sample(s) must be flagged.</source>
        <translation>必须标记所有样本。</translation>
    </message>
    <message>
        <source>An electronic signature has been recorded</source>
        <translation>已记录电子签名</translation>
    </message>
    <message>
        <source>Unsign</source>
        <translation>撤销签名</translation>
    </message>
    <message>
        <source>No electronic signature has been recorded</source>
        <translation>未记录电子签名</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::SimpleRosaceWidget</name>
    <message>
        <source>Help for SimpleRosaceWidget</source>
        <translation>SimpleRosaceWidget 帮助</translation>
    </message>
    <message>
        <source>Dotplot Legend:
	Blue: droplet positive only in the blue channel
	Red: droplet positive only in the red channel
	Green: droplet positive only in the green channel
	Cyan: droplet positive in both blue and green channels
	Purple: droplet positive in both blue and red channels
	Yellow: droplet positive in both red and green channels
	Light grey: droplet positive in the three channels
	Dark grey: droplet negative in the three channels.</source>
        <translation>散点图图例：
	蓝色：仅在蓝色通道中为阳性的微滴
	红色：仅在红色通道中为阳性的微滴
	绿色：仅在绿色通道中为阳性的微滴
	青色：在蓝色和绿色通道中均为阳性的微滴
	紫色：在蓝色和红色通道中均为阳性的微滴
	黄色：在红色和绿色通道中均为阳性的微滴
	浅灰色：在三个通道中均为阳性的微滴
	深灰色：在三个通道中均为阴性的微滴。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ThresholdsWidget</name>
    <message>
        <source>Fluorescence Thresholding</source>
        <translation>荧光阈值设定</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>颜色模式</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ViewResultsGraphs</name>
    <message>
        <source>Concentrations Graphs</source>
        <translation>浓度图</translation>
    </message>
    <message>
        <source>Uncertainty Curves</source>
        <translation>不确定度曲线</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ViewResultsUncertaintyGraph</name>
    <message>
        <source>Optimal concentration (%1 cp/uL)
minimizing uncertainty (%2%)</source>
        <translation>最佳浓度 (%1 拷贝/µL)
不确定度最小 (%2%)</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::ChamberWidgets::AbstractChamberVisualizationWidgetWithPixmap</name>
    <message>
        <source>Action denied: you are not allowed to change the exclusions of this experiment.</source>
        <translation>操作被拒绝：您无权更改此实验的排除设置。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::ChamberWidgets::ChamberWithAnnotationsWidget</name>
    <message>
        <source>Help for ChamberWithAnnotationsWidget</source>
        <translation>ChamberWithAnnotationsWidget 帮助</translation>
    </message>
    <message>
        <source>Use left button mouse + drag to move in the image, and wheel scroll to zoom in/out.
To perform droplet exclusion : 
	Use right click to select a single droplet.
	Use CTRL + right click to create a polygon vertex, and simple right click to close the polygon.</source>
        <translation>按住鼠标左键拖动可移动图像，滚动鼠标滚轮可放大/缩小。
执行微滴排除：
	单击右键选择单个微滴。
	按住 CTRL 并单击右键创建多边形顶点，单击右键闭合多边形。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::ChamberWidgets::ChamberWithPopulationWidget</name>
    <message>
        <source>Help for ChamberWithPopulationWidget</source>
        <translation>ChamberWithPopulationWidget 帮助</translation>
    </message>
    <message>
        <source>Use left button mouse + drag to move in the image, and wheel scroll to zoom in/out.
You can perform droplet exclusion : 
	Use right click to select a single droplet.
</source>
        <translation>按住鼠标左键拖动可移动图像，滚动鼠标滚轮可放大/缩小。
您可以执行微滴排除：
	单击右键选择单个微滴。
</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::BasicDotplot1d</name>
    <message>
        <source>Cumulated droplet index</source>
        <translation>累计微滴序号</translation>
    </message>
    <message>
        <source>Shuffled</source>
        <translation>随机排列</translation>
    </message>
    <message>
        <source>Spatial</source>
        <translation>空间排列</translation>
    </message>
    <message>
        <source>Help for Dotplot1d</source>
        <translation>Dotplot1d 帮助</translation>
    </message>
    <message>
        <source>Move in the graph using left mouse button,
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click,
Set a new threshold with right mouse button and dragging the line. Click Apply to validate its value.</source>
        <translation>按住鼠标左键在图中移动，
用鼠标滚轮缩放图表或坐标轴，
双击恢复默认视图，
按住鼠标右键拖动直线设置新阈值。单击“应用”确认其数值。</translation>
    </message>
    <message>
        <source>Chamber number</source>
        <translation>腔室编号</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::CompensationDotplot2d</name>
    <message>
        <source>Help for CompensationDotplot2d</source>
        <translation>CompensationDotplot2d 帮助</translation>
    </message>
    <message>
        <source>Dark gray plot shows the current state (compensated if a matrix is applied), 
Light gray plot shows the original uncompensated state during compensation edition.</source>
        <translation>深灰色图显示当前状态（如已应用矩阵则为补偿后），
浅灰色图显示补偿编辑期间的原始未补偿状态。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::ConcentrationPlotBar</name>
    <message>
        <source>Help for ConcentrationPlotBar</source>
        <translation>ConcentrationPlotBar 帮助</translation>
    </message>
    <message>
        <source>Move in the graph using left mouse button,
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click within the plot.</source>
        <translation>按住鼠标左键在图中移动，
用鼠标滚轮缩放图表或坐标轴，
在图中双击恢复默认视图。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::Dotplot2d</name>
    <message>
        <source>Density</source>
        <translation>密度</translation>
    </message>
    <message>
        <source>Permission denied to delete a Polygon.</source>
        <translation>无权删除多边形。</translation>
    </message>
    <message>
        <source>Help for Dotplot2d</source>
        <translation>Dotplot2d 帮助</translation>
    </message>
    <message>
        <source>Move in the graph using left mouse button, 
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click,
Set a new threshold with right mouse button and dragging the line. Click Apply to validate its value.</source>
        <translation>按住鼠标左键在图中移动，
用鼠标滚轮缩放图表或坐标轴，
双击恢复默认视图，
按住鼠标右键拖动直线设置新阈值。单击“应用”确认其数值。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::Dotplot2dWithZones</name>
    <message>
        <source>Help for Dotplot2dWithZones</source>
        <translation>Dotplot2dWithZones 帮助</translation>
    </message>
    <message>
        <source>Help Popup for Dotplot2dWithZones</source>
        <translation>Dotplot2dWithZones 帮助弹窗</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::Dotplot3d</name>
    <message>
        <source>Help for Dotplot3d</source>
        <translation>Dotplot3d 帮助</translation>
    </message>
    <message>
        <source>Help Popup for Dotplot3d</source>
        <translation>Dotplot3d 帮助弹窗</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::HistogramPlot</name>
    <message>
        <source>Fluorescence</source>
        <translation>荧光</translation>
    </message>
    <message>
        <source>Number of Droplets</source>
        <translation>微滴数</translation>
    </message>
    <message>
        <source> (RFU)</source>
        <translation> (RFU)</translation>
    </message>
    <message>
        <source> (Linear)</source>
        <translation> (线性)</translation>
    </message>
    <message>
        <source> (Log)</source>
        <translation> (对数)</translation>
    </message>
    <message>
        <source>Help for HistogramPlot</source>
        <translation>HistogramPlot 帮助</translation>
    </message>
    <message>
        <source>Move in the graph using left mouse button,
Zoom in the graph or the axis with the mouse wheel,
Reset the default view with double-click,
Double-click on any axis to edit the bound values.</source>
        <translation>按住鼠标左键在图中移动，
用鼠标滚轮缩放图表或坐标轴，
双击恢复默认视图，
双击任一坐标轴可编辑其边界值。</translation>
    </message>
    <message>
        <source>Channel #%1</source>
        <translation>通道 #%1</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::PlotSettingsWidget</name>
    <message>
        <source>Vertical Axis</source>
        <translation>纵轴</translation>
    </message>
    <message>
        <source>Channel Source</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Upper bound</source>
        <translation>上限</translation>
    </message>
    <message>
        <source>Lower bound</source>
        <translation>下限</translation>
    </message>
    <message>
        <source>Linear Scale</source>
        <translation>线性刻度</translation>
    </message>
    <message>
        <source>Horizontal Axis</source>
        <translation>横轴</translation>
    </message>
    <message>
        <source>Dot size</source>
        <translation>点大小</translation>
    </message>
    <message>
        <source>Dot Transparency value</source>
        <translation>点透明度</translation>
    </message>
    <message>
        <source>Droplet Ordering</source>
        <translation>微滴排序</translation>
    </message>
    <message>
        <source>Display heatmap</source>
        <translation>显示热图</translation>
    </message>
    <message>
        <source>Heatmap color scale</source>
        <translation>热图色标</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::PolygonCreationEventFilter</name>
    <message>
        <source>Action denied</source>
        <translation>操作被拒绝</translation>
    </message>
    <message>
        <source>Permission denied to create a new Polygon.</source>
        <translation>无权创建新多边形。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Dotplots::UDotPlot</name>
    <message>
        <source>Chamber Concentration (cp/uL - linear)</source>
        <translation>腔室浓度 (拷贝/µL - 线性)</translation>
    </message>
    <message>
        <source>Relative Uncertainty (CI 95%)</source>
        <translation>相对不确定度 (95% 置信区间)</translation>
    </message>
    <message>
        <source>Chamber Concentration (cp/uL - log)</source>
        <translation>腔室浓度 (拷贝/µL - 对数)</translation>
    </message>
    <message>
        <source>Relative uncertainty (%1)</source>
        <translation>相对不确定度 (%1)</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::ImageSaving</name>
    <message>
        <source>Save graph as an image</source>
        <translation>将图表另存为图像</translation>
    </message>
    <message>
        <source>Unable to write into </source>
        <translation>无法写入 </translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::MatrixWidget</name>
    <message>
        <source>NTC</source>
        <translation>NTC</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::Visualization::Rosace</name>
    <message>
        <source>Help for Rosace</source>
        <translation>Rosace 帮助</translation>
    </message>
    <message>
        <source>Help Popup for Rosace</source>
        <translation>Rosace 帮助弹窗</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::WidgetWithChamberSelectionWithHeader</name>
    <message>
        <source>Standard Experiment Name</source>
        <translation>标准实验名称</translation>
    </message>
    <message numerus="yes">
        <source>%n Chamber(s)</source>
        <translation>
            <numerusform>%n 个腔室</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ZoningPanels</name>
    <message>
        <source>You are not allowed to analyse this experiment.</source>
        <translation>您无权分析此实验。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ZoningWidget</name>
    <message>
        <source>Plots Navigation</source>
        <translation>图表导航</translation>
    </message>
    <message>
        <source>Zoning strategy</source>
        <translation>分区策略</translation>
    </message>
    <message>
        <source>PosNeg Thresholds</source>
        <translation>阳性/阴性阈值</translation>
    </message>
    <message>
        <source>Polygons</source>
        <translation>多边形</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>统一</translation>
    </message>
    <message>
        <source>Individual</source>
        <translation>单独</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>Definition Scope:</source>
        <translation>定义范围：</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>确定吗？</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::PopUpWidget</name>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>PolygonCreationEventFilter</name>
    <message>
        <source>Permission denied to create a new Polygon.</source>
        <translation>无权创建新多边形。</translation>
    </message>
    <message>
        <source>Action denied</source>
        <translation>操作被拒绝</translation>
    </message>
</context>
<context>
    <name>PopUpWidget</name>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>3D dot plot</source>
        <translation>3D 散点图</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>图例</translation>
    </message>
    <message>
        <source>Uncertainty curve (CI 95%)</source>
        <translation>不确定度曲线 (95% 置信区间)</translation>
    </message>
    <message>
        <source>Estimated chamber concentration</source>
        <translation>估计的腔室浓度</translation>
    </message>
    <message>
        <source>Optimal concentration minimizing uncertainty</source>
        <translation>使不确定度最小的最佳浓度</translation>
    </message>
    <message>
        <source>Dynamic range limits</source>
        <translation>动态范围界限</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Premium Edition experimental files are not compatible with %1. Please use a %2 software with CFR 21 part 11 compliance.</source>
        <translation>高级版实验文件与 %1 不兼容。请使用符合 CFR 21 Part 11 的 %2 软件。</translation>
    </message>
    <message>
        <source>Unable to load this file extension with the application</source>
        <translation>应用程序无法加载此文件扩展名</translation>
    </message>
    <message>
        <source>Unable to verify the experiment&apos;s integrity</source>
        <translation>无法验证实验的完整性</translation>
    </message>
    <message>
        <source>Scanning parameters not compatible.</source>
        <translation>扫描参数不兼容。</translation>
    </message>
    <message>
        <source>Experiment parameters not compatible.</source>
        <translation>实验参数不兼容。</translation>
    </message>
    <message>
        <source>Image processing configuration not compatible.</source>
        <translation>图像处理配置不兼容。</translation>
    </message>
    <message>
        <source>Compensations are not the same.</source>
        <translation>补偿不相同。</translation>
    </message>
    <message>
        <source>Chip types are not the same. Do you want to continue?</source>
        <translation>芯片类型不相同。是否继续？</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>保存图像</translation>
    </message>
    <message>
        <source>Save Vector Image</source>
        <translation>保存矢量图像</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>复制图像</translation>
    </message>
    <message>
        <source>This file carries no audit trail: the regulated edition of %1 opens only files with electronic records.</source>
        <translation>此文件不含审计追踪：%1 的合规版仅打开带有电子记录的文件。</translation>
    </message>
</context>
<context>
    <name>SingleFileExporter</name>
    <message>
        <source>The focus value %1 cannot be stored in a template</source>
        <translation>焦距值 %1 无法存入模板</translation>
    </message>
    <message>
        <source>Unable to create a template file from an empty experiment</source>
        <translation>无法从空实验创建模板文件</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>for the %1</source>
        <translation>用于 %1</translation>
    </message>
</context>
</TS>
